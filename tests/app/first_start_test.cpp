#include "ChildEnvironment.h"
#include "FileSizeLimit.h"
#include "MainWindowTestSupport.h"
#include "PipeWatch.h"

#include "app/CTipDlg.h"
#include "app/CommandIds.h"
#include "platform/Paths.h"
#include "platform/PrivateProfile.h"
#include "platform/Profile.h"
#include "platform/TextCodec.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

const QString kProgramFiles = QStringLiteral(VEXTOR_PROGRAM_FILES_DIR);

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList glyphsIn(const QString& folder)
{
    return QDir(folder).entryList({"*.pic"}, QDir::Files, QDir::Name);
}

// The program started with a new profile and an empty data folder, its own
// files where the build put them.
class FirstStart : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        setProgramFilesFolder(kProgramFiles);
    }
    void TearDown() override
    {
        ParamDialog::setResponder({});
        MainWindowTest::TearDown();
        setProgramFilesFolder({});
    }
    QString fontFolder() const { return data.path() + "Font/mir.outl/"; }
    void restart()
    {
        app.reset();
        start();
    }
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(GetPathDirectory(path));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

} // namespace

TEST_F(FirstStart, TheDataFolderGetsTheLaserFontAndTheTipsShowATip)
{
    start();
    const QString shipped = kProgramFiles + "/Font/mir.outl/";
    const QStringList glyphs = glyphsIn(fontFolder());
    ASSERT_EQ(glyphs.size(), 95);
    EXPECT_EQ(glyphs, glyphsIn(shipped));
    for (const QString& name : glyphs)
        EXPECT_EQ(contents(fontFolder() + name), contents(shipped + name)) << name.toStdString();

    QString shown;
    bool canGoOn = false;
    ParamDialog::setResponder([&](QDialog& d) {
        auto& tips = dynamic_cast<CTipDlg&>(d);
        shown = tips.TipLabel()->text();
        canGoOn = tips.NextButton()->isEnabled();
        tips.reject();
    });
    frame()->Router()->execute(cmd::TipOfTheDay);
    // The first tip of the program's file.
    const QStringList lines =
        QString::fromLatin1(contents(kProgramFiles + "/tips.txt")).split('\n');
    const QStringList tips = lines.filter(QRegularExpression("^[^; \\t]"));
    ASSERT_FALSE(tips.isEmpty());
    EXPECT_EQ(shown, tips.first() + "\n");
    EXPECT_TRUE(canGoOn);
}

TEST(ShippedTips, DescribeOneUndoHistoryForAllLayers)
{
    // Undo takes the newest step of whichever layer it was taken on (and
    // makes that layer current): no tip may promise a history per layer.
    const QString tips = decodeWindows1252(contents(kProgramFiles + "/tips.txt"));
    ASSERT_FALSE(tips.isEmpty());
    EXPECT_FALSE(tips.contains(QStringLiteral("eigenen Verlauf")));
    EXPECT_FALSE(tips.contains(QStringLiteral("Schritt der aktuellen Ebene")));
    EXPECT_TRUE(tips.contains(QStringLiteral("gemeinsamen Verlauf für alle Ebenen")));
}

// A first start on a nearly full disk says once that the font is missing
// and leaves no broken glyph behind; the next start with room completes the
// font. A glyph of the user's is never replaced, but one that is missing or
// empty is copied again.
TEST_F(FirstStart, EveryGlyphReachesTheDataFolderWholeAndTheUsersOwnStay)
{
    const QString shipped = kProgramFiles + "/Font/mir.outl/";
    const auto expectWholeFont = [&] {
        ASSERT_EQ(glyphsIn(fontFolder()), glyphsIn(shipped));
        for (const QString& name : glyphsIn(shipped)) {
            if (name != "065.pic") {
                EXPECT_EQ(contents(fontFolder() + name), contents(shipped + name))
                    << name.toStdString();
            }
        }
    };
    {
        FileSizeLimit full;
        start();
    }
    // The other files of a first start fail as well, each in its own words.
    EXPECT_EQ(messages.filter("laser font").size(), 1) << messages.join("|").toStdString();
    for (const QString& name : glyphsIn(fontFolder()))
        EXPECT_EQ(contents(fontFolder() + name), contents(shipped + name)) << name.toStdString();

    messages.clear();
    restart();
    EXPECT_TRUE(messages.isEmpty());
    expectWholeFont();

    writeFile(fontFolder() + "065.pic", "my A");
    ASSERT_TRUE(QFile::remove(fontFolder() + "066.pic"));
    writeFile(fontFolder() + "067.pic", "");
    restart();
    EXPECT_EQ(contents(fontFolder() + "065.pic"), "my A");
    expectWholeFont();
    EXPECT_TRUE(messages.isEmpty());
}

// A settings file that is no file, or one far too large, is neither waited
// on nor read: the program starts on first-start values, says so once, and
// leaves the file as it was when it closes.
TEST_F(FirstStart, ASettingsFileThatIsNoFileIsLeftAsItIsAndToldOnce)
{
    enum Which { Conf, Ini };
    struct Case {
        const char* what;
        Which which;
        mode_t type;
        const char* kind;
    };
    const Case cases[] = {
        {"profile a pipe", Conf, S_IFIFO, "is a named pipe, not a file."},
        {"profile of 3 GB", Conf, S_IFREG, "is too large to be a settings file."},
        {"INI file a pipe", Ini, S_IFIFO, "is a named pipe, not a file."},
        {"INI file a link to /dev/zero", Ini, S_IFLNK, "is a device, not a file."},
    };
    const QString testsOwn = QFileInfo(Profile::folder()).path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir profile;
        Profile::setStorageFolder(profile.path());
        ASSERT_TRUE(QDir().mkpath(Profile::folder()));
        const QString path = c.which == Conf ? Profile::fileName() : PrivateProfile::fileName();
        if (c.type == S_IFIFO)
            ASSERT_TRUE(makePipe(path));
        else if (c.type == S_IFLNK)
            ASSERT_TRUE(QFile::link("/dev/zero", path));
        else {
            QFile big(path); // sparse: no disk is taken
            ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(3) << 30));
        }
        messages.clear();
        const auto startHere = [&] {
            // The test's own data folder and no preview, kept in memory
            // where the profile is refused.
            Profile::writeString("Path_to_Data", "Path", data.path());
            Profile::writeInt("LaserPreview", "Mode", 0);
            start();
        };
        if (c.type == S_IFIFO)
            EXPECT_TRUE(returnsWithoutWaitingOn(path, startHere));
        else
            startHere();
        ASSERT_TRUE(frame() && frame()->isVisible());
        EXPECT_EQ(messages, QStringList{path + " " + c.kind +
                                        "\n\nThe settings were left as they are. Vextor starts "
                                        "with its first settings, and the settings of this run "
                                        "are not kept."});
        // Closing stores the window's place and the settings: not over the file.
        EXPECT_TRUE(frame()->close());
        app.reset();
        EXPECT_EQ(messages.size(), 1);
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.type);
        if (c.type == S_IFREG) {
            EXPECT_EQ(st.st_size, qint64(3) << 30);
        }
        Profile::setStorageFolder(testsOwn);
    }
}

namespace {

// Runs call; true when it came back without being let go by the folder at
// path going away (a lock that waits on a folder gets its way after 20 s).
bool returnsWithoutWaitingOnFolder(const QString& path, const std::function<void()>& call)
{
    std::atomic<bool> done{false};
    std::atomic<bool> released{false};
    std::thread watch([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!done)
            released = QDir(path).removeRecursively();
    });
    call();
    done = true;
    watch.join();
    return !released;
}

} // namespace

// The lock file that guards the profile's writes, or the profile itself,
// being no file (a named pipe, a folder) at the start or put there while
// the program runs: nothing waits on it, opening a picture and the File
// menu's list answer at once, the path stays as it was, and the program
// says so once and goes on with its settings in memory.
TEST_F(FirstStart, ASettingsLockThatIsNoFileHoldsNothingUp)
{
    enum When { AtStart, WhileRunning };
    struct Case {
        const char* what;
        When when;
        const char* name;
        mode_t type;
        const char* kind;
    };
    const Case cases[] = {
        {"lock a pipe at the start", AtStart, "Vextor.conf.lock", S_IFIFO, "a named pipe"},
        {"lock a folder at the start", AtStart, "Vextor.conf.lock", S_IFDIR, "a folder"},
        {"lock a pipe while running", WhileRunning, "Vextor.conf.lock", S_IFIFO, "a named pipe"},
        {"lock a folder while running", WhileRunning, "Vextor.conf.lock", S_IFDIR, "a folder"},
        {"profile a pipe while running", WhileRunning, "Vextor.conf", S_IFIFO, "a named pipe"},
    };
    const QString testsOwn = QFileInfo(Profile::folder()).path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir profile;
        Profile::setStorageFolder(profile.path());
        ASSERT_TRUE(QDir().mkpath(Profile::folder()));
        // The user's settings, on disk.
        Profile::writeString("Path_to_Data", "Path", data.path());
        Profile::writeInt("LaserPreview", "Mode", 0);
        Profile::writeInt("TOLVANView", "GridX", 23);
        ASSERT_TRUE(Profile::sync());
        const QString path = Profile::folder() + "/" + c.name;
        const auto makeIt = [&] {
            if (c.type == S_IFDIR)
                return QDir().mkpath(path);
            QFile::remove(path);
            return makePipe(path);
        };
        const auto atOnce = [&](const std::function<void()>& call) {
            return c.type == S_IFDIR ? returnsWithoutWaitingOnFolder(path, call)
                                     : returnsWithoutWaitingOn(path, call);
        };
        const QString picture = this->picture("pics/one.pic", 3);
        messages.clear();
        if (c.when == AtStart) {
            ASSERT_TRUE(makeIt());
            Profile::setStorageFolder(profile.path()); // as a new run finds it
            EXPECT_TRUE(atOnce([&] { start({picture}); }));
        } else {
            start();
            ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
            ASSERT_TRUE(makeIt());
            EXPECT_TRUE(atOnce([&] { EXPECT_TRUE(app->OpenDocumentFile(picture)); }));
        }
        ASSERT_TRUE(frame() && frame()->isVisible());
        EXPECT_EQ(messages.join('|').toStdString(),
                  (path + " is " + c.kind +
                   ", not a file.\n\nThe settings were left as they are, and changes made in "
                   "this run are not kept.")
                      .toStdString());
        // The File menu's list, read again as it opens, is this run's own.
        QMenu* file = frame()->menuBar()->actions().first()->menu();
        EXPECT_TRUE(atOnce([&] { emit file->aboutToShow(); }));
        EXPECT_EQ(app->RecentFiles(), QStringList{picture});
        EXPECT_EQ(Profile::getInt("TOLVANView", "GridX", 15), 23);
        EXPECT_TRUE(atOnce([&] {
            EXPECT_TRUE(app->OpenDocumentFile(this->picture("pics/two.pic", 2)));
            EXPECT_TRUE(frame()->close());
            app.reset();
        }));
        EXPECT_EQ(messages.size(), 1) << messages.join("|").toStdString();
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.type);
        if (c.type == S_IFDIR) {
            EXPECT_TRUE(QDir(path).isEmpty());
        }
        Profile::setStorageFolder(testsOwn);
    }
}

// The program itself finds the files that come with it beside it.
TEST(FirstStartOfTheProgram, PutsItsLaserFontIntoTheNewDataFolder)
{
    ChildEnvironment child;
    child.env().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(child.env());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(VEXTOR_PROGRAM_PATH), {});
    ASSERT_TRUE(program.waitForStarted(30000));
    const QString font = child.dataFolder() + "Font/mir.outl/";
    EXPECT_TRUE(QTest::qWaitFor([&] { return glyphsIn(font).size() == 95; }, 30000))
        << glyphsIn(font).size();
    program.kill();
    program.waitForFinished(10000);
}
