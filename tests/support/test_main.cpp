// The main of every test binary: a QApplication (offscreen unless the test
// command chose a platform), and a fresh temporary profile and point-message
// socket for each test.

#include "TestSupport.h"

#include "platform/PointMessageServer.h"
#include "platform/Profile.h"

#include <QApplication>
#include <QDir>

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

} // namespace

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Zantrel");
    QApplication::setApplicationName("Vextor");
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProfile);
    return RUN_ALL_TESTS();
}
