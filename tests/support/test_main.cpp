// The main of every test binary: a QApplication (offscreen unless the test
// command chose a platform), and a fresh temporary profile and point-message
// socket for each test.

#include "TestSupport.h"

#include "platform/PointMessageServer.h"
#include "platform/Profile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QWidget>

#include <cstring>
#include <memory>

namespace {

class FreshProfile : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_dir = std::make_unique<QTemporaryDir>();
        Profile::setStorageFolder(m_dir->path());
        // Point messages go to a socket of this test, never to the user's program.
        PointMessageServer::setDefaultSocketName(m_dir->filePath(QStringLiteral("points")));
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        PointMessageServer::setDefaultSocketName(QDir::tempPath() +
                                                 QStringLiteral("/vextor-test-points-unused"));
        Profile::setStorageFolder(QDir::tempPath() + QStringLiteral("/vextor-test-profile-unused"));
        m_dir.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The window manager that tests of placement, stacking and focus run under
// (named by VEXTOR_TEST_WM, started on the test's X display). It is up once
// it decorates a probe window: the probe then gets a frame around it.
class WindowManager : public ::testing::Environment {
public:
    explicit WindowManager(QString program) : m_program(std::move(program)) {}
    void SetUp() override
    {
        m_process.setProgram(m_program);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        ASSERT_TRUE(m_process.waitForStarted(10000)) << "cannot start " << m_program.toStdString();
        QWidget probe;
        probe.resize(80, 60);
        probe.show();
        QElapsedTimer clock;
        clock.start();
        while (probe.frameGeometry() == probe.geometry() && clock.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (probe.frameGeometry() == probe.geometry()) {
                // The frame appears only on a new mapping once the manager runs.
                probe.hide();
                probe.show();
            }
        }
        ASSERT_NE(probe.frameGeometry(), probe.geometry())
            << m_program.toStdString() << " decorates no window";
    }
    void TearDown() override
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QString m_program;
    QProcess m_process;
};

} // namespace

bool windowManagerRunning()
{
    return !qEnvironmentVariableIsEmpty("VEXTOR_TEST_WM");
}

TempDataFolder::TempDataFolder() : m_path(m_dir.path() + QLatin1Char('/'))
{
    Profile::writeString("Path_to_Data", "Path", m_path);
}

QString testDataPath(const QString& name)
{
    return QStringLiteral(VEXTOR_TEST_DATA_DIR "/") + name;
}

int main(int argc, char** argv)
{
    // A script that a test runs makes its document object by starting the
    // running program with -Automation. A test binary is no such server: it
    // ends at once, rather than run its tests again on the same display (and
    // start a second window manager) while the first run waits for it.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-Automation") == 0)
            return 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A runtime folder of this test process: the sockets that the program
    // opens there are neither the user's nor those of tests running beside.
    QTemporaryDir runtime;
    if (runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Zantrel");
    QApplication::setApplicationName("Vextor");
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProfile);
    if (windowManagerRunning())
        ::testing::AddGlobalTestEnvironment(
            new WindowManager(qEnvironmentVariable("VEXTOR_TEST_WM")));
    return RUN_ALL_TESTS();
}
