/*
 * Tests the platform layer: the Profile settings store, Archive byte streams and atomic file
 * saves, path and start-folder helpers, the Windows-1252 codec, locale-independent number helpers
 * and message box sizing. Several tests use DataFolderTest's temporary folder. The save-failure
 * tests inject an errno at a named save step through a global hook, which must be removed
 * afterwards. The message box tests find the shown modal box with a timer and accept it, so each
 * show call returns.
 */
#include "FileSizeLimit.h"
#include "PipeWatch.h"
#include "TestSupport.h"

#include "engine/AtomicFile.h"
#include "platform/Archive.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/TextCodec.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <functional>

#include <sys/stat.h>

TEST(Profile, EachReaderKeepsItsOwnDefaultUntilAValueIsWritten)
{
    // The same unwritten key read with two defaults returns each caller's default, so no default
    // is cached.
    EXPECT_EQ(Profile::getInt("Optimize", "Angle3", 2), 2);
    EXPECT_EQ(Profile::getInt("Optimize", "Angle3", 7), 7);
    EXPECT_EQ(Profile::getString("Path_to_Data", "Path", "x"), "x");

    Profile::writeInt("Optimize", "Angle3", -5);
    Profile::writeString("Path_to_Data", "Path", "/data/Zantrel/");
    EXPECT_EQ(Profile::getInt("Optimize", "Angle3", 2), -5);
    EXPECT_EQ(Profile::getString("Path_to_Data", "Path", "x"), "/data/Zantrel/");
    // Sections and keys are told apart exactly.
    EXPECT_EQ(Profile::getInt("Optimize", "angle3", 9), 9);
    EXPECT_EQ(Profile::getInt("optimize", "Angle3", 9), 9);
}

TEST(Profile, ValuesSurviveASyncAndAreStoredInTheNativeFile)
{
    Profile::writeInt("TOLVANDoc", "Laser", 0);
    Profile::sync();
    // A raw QSettings object with the same scope, organization and application opens the native
    // file that Profile writes.
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Zantrel", "Vextor");
    EXPECT_TRUE(raw.fileName().endsWith("Zantrel/Vextor.conf")) << raw.fileName().toStdString();
    EXPECT_EQ(raw.value("TOLVANDoc/Laser").toInt(), 0);
    EXPECT_EQ(Profile::getInt("TOLVANDoc", "Laser", 1), 0);
}

TEST(Profile, GarbageInTheFileReadsAsTheDefaultAndSiblingProgramsAreSeparate)
{
    Profile::writeString("Optimize", "MaxAngRep", "twelve");
    // A stored value that is not a number reads as the caller's default rather than 0.
    EXPECT_EQ(Profile::getInt("Optimize", "MaxAngRep", 12), 12);

    // getSiblingInt reads another application's file under the same organization; nothing is there
    // yet, so the default comes back.
    EXPECT_EQ(Profile::getSiblingInt("Pendrix", "Design", "Index", 1), 1);
    {
        QSettings other(QSettings::NativeFormat, QSettings::UserScope, "Zantrel", "Pendrix");
        // The block's end destroys other, which writes the value before it is read.
        other.setValue("Design/Index", 4);
    }
    EXPECT_EQ(Profile::getSiblingInt("Pendrix", "Design", "Index", 1), 4);
    // The sibling's value is not visible in this program's own profile.
    EXPECT_EQ(Profile::getInt("Design", "Index", 1), 1);
}

// The sync QSettings asks for itself after a change, and the one as the
// store goes, look at the lock file first: a named pipe there is neither
// waited on nor replaced, the values stay readable, and the refusal is told
// once.
TEST(Profile, ALockFileThatIsNoFileStopsEveryWriteOfTheProfile)
{
    const QString folder = Profile::folder();
    const QString lock = Profile::fileName() + ".lock";
    QStringList told;
    Profile::setRefusalHandler([&told](const QString& why) { told << why; });
    Profile::writeInt("TOLVANView", "GridX", 23);
    // This sync runs before the pipe exists, so the file on disk holds GridX=23.
    ASSERT_TRUE(Profile::sync());
    Profile::writeInt("TOLVANView", "GridY", 24); // a sync of its own is due
    // From here the lock path is a named pipe, which any later write must refuse.
    ASSERT_TRUE(makePipe(lock));
    EXPECT_TRUE(returnsWithoutWaitingOn(lock, [] {
        // Processing events lets QSettings run the sync it scheduled for itself after GridY was
        // written.
        QCoreApplication::processEvents();
        Profile::writeInt("TOLVANView", "GridX", 25);
        EXPECT_TRUE(Profile::sync());
    }));
    // The refusals are joined with '|', so a second report would show up as an extra part; exactly
    // one is expected.
    EXPECT_EQ(told.join('|').toStdString(), (lock + " is a named pipe, not a file.").toStdString());
    EXPECT_EQ(Profile::refusal(), told.value(0));
    // The refused values stay readable in memory: 25 and 24 are still returned.
    EXPECT_EQ(Profile::getInt("TOLVANView", "GridX", 15), 25);
    EXPECT_EQ(Profile::getInt("TOLVANView", "GridY", 15), 24);
    Profile::setRefusalHandler(nullptr);

    // A store with a change still to write goes while the lock is a pipe.
    Profile::setStorageFolder(QFileInfo(folder).path());
    Profile::writeInt("TOLVANView", "GridX", 26);
    EXPECT_TRUE(Profile::refusalKeepsValues());
    EXPECT_EQ(Profile::getInt("TOLVANView", "GridX", 15), 26);
    EXPECT_TRUE(returnsWithoutWaitingOn(
        lock, [&] { Profile::setStorageFolder(QFileInfo(folder).path()); }));
    // The pipe is neither replaced nor removed by the refused writes.
    EXPECT_TRUE(isStill(lock, S_IFIFO));
    // What the last sync wrote, read past QSettings (which shares a file's
    // unwritten changes between its objects).
    QFile file(Profile::fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The file holds only what the one successful sync wrote: GridX=23 and no GridY.
    EXPECT_TRUE(text.contains("GridX=23")) << text.constData();
    EXPECT_FALSE(text.contains("GridY")) << text.constData();
}

TEST(Archive, NumbersAreLittleEndianUnlessABigEndianWordIsAsked)
{
    QByteArray bytes;
    {
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        Archive ar(&buf, Archive::Store);
        // The signed 32-bit value, the 16-bit word and the double take 4 + 2 + 8 = 14 bytes, all
        // little-endian.
        ar << qint32(0x01020304) << quint16(0xA0B0) << 1.5;
        ar.writeBigU16(0x1234);
        ar.writeBigU32(0xCAFEBABE);
        ar.flush();
    }
    ASSERT_EQ(bytes.size(), 4 + 2 + 8 + 2 + 4);
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("04030201b0a0"));
    // The two big-endian words follow at offset 14 with the high byte first.
    EXPECT_EQ(bytes.mid(14), QByteArray::fromHex("1234cafebabe"));

    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    Archive ar(&buf, Archive::Load);
    qint32 i = 0;
    quint16 w = 0;
    double d = 0;
    ar >> i >> w >> d;
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(w, 0xA0B0);
    EXPECT_EQ(d, 1.5);
    // 0x1234 fits in a signed 16-bit value, so reading it as signed gives the same number.
    EXPECT_EQ(ar.readBigI16(), 0x1234);
    EXPECT_EQ(ar.readBigU32(), 0xCAFEBABEu);
    EXPECT_TRUE(ar.atEnd());
    // Reading past the end throws ArchiveError rather than returning zeros.
    EXPECT_THROW(ar >> i, ArchiveError);
}

TEST(Archive, ReadsAndWritesAcrossManyBuffers)
{
    QByteArray bytes;
    // Three full buffers plus 17 bytes make both writing and reading cross buffer boundaries, and
    // leave a part-filled last buffer.
    const int n = 3 * Archive::kBufferSize + 17;
    {
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        Archive ar(&buf, Archive::Store);
        for (int k = 0; k < n; ++k)
            ar << quint8(k * 7);
        ar.flush();
    }
    ASSERT_EQ(bytes.size(), n);
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    Archive ar(&buf, Archive::Load);
    // Skipping 5 bytes followed by a read of the rest checks that skip and read share one position
    // across refills.
    ar.skip(5);
    QByteArray rest(n - 5, '\0');
    ar.read(rest.data(), rest.size());
    EXPECT_EQ(rest, bytes.mid(5));
    char c;
    // At the end, readSome returns 0 bytes where operator>> would throw.
    EXPECT_EQ(ar.readSome(&c, 1), 0);
}

TEST_F(DataFolderTest, AFailedStoreLeavesTheOldFileAndAMissingFileIsReported)
{
    const QString path = data.file("keep.bin");
    Archive::storeFile(path, [](Archive& ar) { ar << qint32(42); });
    // A store whose writer throws must leave the earlier file holding 42.
    EXPECT_THROW(Archive::storeFile(path,
                                    [](Archive& ar) {
                                        ar << qint32(7);
                                        throw ArchiveError(ArchiveError::Generic, ar.fileName());
                                    }),
                 ArchiveError);
    qint32 v = 0;
    Archive::loadFile(path, [&](Archive& ar) { ar >> v; });
    EXPECT_EQ(v, 42);

    try {
        Archive::loadFile(data.file("missing.bin"), [](Archive&) {});
        FAIL() << "no error for a missing file";
    } catch (const ArchiveError& e) {
        // A missing file is reported with the FileNotFound cause and its name in the message.
        EXPECT_EQ(e.cause(), ArchiveError::FileNotFound);
        EXPECT_TRUE(e.message().contains("missing.bin"));
    }
    EXPECT_THROW(Archive::storeFile(data.file("no/such/folder/x.bin"), [](Archive&) {}),
                 ArchiveError);
}

// A small file fails only when its last bytes go to the disk (a full file
// system): still an error with the system's reason, and the old file stays
// byte for byte with no temporary left beside it. A file marked read-only is
// refused.
TEST_F(DataFolderTest, FailedAndRefusedStoresKeepTheOldFileByteForByte)
{
    const QString path = data.file("keep.pic");
    const QByteArray old(234, 'o');
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    auto content = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auto store = [&path](int n) {
        Archive::storeFile(path, [n](Archive& ar) {
            const QByteArray bytes(n, 'n');
            ar.write(bytes.constData(), bytes.size());
        });
    };
    try {
        // full lives only inside this try, so the later read-only store runs without the size
        // limit.
        FileSizeLimit full;
        store(245);
        ADD_FAILURE() << "a failed save passed for a success";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.cause(), ArchiveError::WriteFailed);
        EXPECT_TRUE(e.message().endsWith("File too large.")) << e.message().toStdString();
    }
    EXPECT_EQ(content(), old);
    // No temporary file is left beside the kept one after the failed save.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.pic"});

    // With every write bit removed, the store is refused before anything is written.
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    try {
        store(3);
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.cause(), ArchiveError::ReadOnly);
        EXPECT_EQ(e.message(), "Existing file " + path + " is not writable.");
    }
    EXPECT_EQ(content(), old);
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.pic"});
}

// A failed open or save says why, after the program's own sentence.
TEST_F(DataFolderTest, FileErrorsNameTheSystemsReason)
{
    QDir().mkpath(data.file("folder"));
    auto messageOf = [](const std::function<void()>& act) {
        try {
            act();
        } catch (const ArchiveError& e) {
            return e.message();
        }
        return QStringLiteral("no error");
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        QString ending; // the system's reason
    };
    const QString folder = data.file("folder");
    const QString file = data.file("good.pic");
    // good.pic is a real file, so the following cases can use it where a folder is expected.
    Archive::storeFile(file, [](Archive&) {});
    const Case cases[] = {
        {"open a folder", [&] { Archive::loadFile(folder, [](Archive&) {}); },
         folder + " is a folder, not a file, so nothing was opened."},
        {"open a missing file", [&] { Archive::loadFile(data.file("none"), [](Archive&) {}); },
         "No such file or directory."},
        {"save into a missing folder",
         [&] { Archive::storeFile(data.file("no/such/x"), [](Archive&) {}); },
         "Its folder " + data.file("no/such") + " does not exist."},
        {"save into a file",
         [&] { Archive::storeFile(data.file("good.pic/x.pic"), [](Archive&) {}); },
         "Its folder " + file + " is a file, not a folder."},
        {"save below a file",
         [&] { Archive::storeFile(data.file("good.pic/sub/x.pic"), [](Archive&) {}); },
         "Its folder " + file + "/sub does not exist: " + file + " is a file, not a folder."},
        {"save past the size limit",
         [&] {
             FileSizeLimit full;
             Archive::storeFile(data.file("big"), [](Archive& ar) {
                 const QByteArray bytes(100000, 'x');
                 ar.write(bytes.constData(), bytes.size());
             });
         },
         "File too large."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = messageOf(c.act);
        EXPECT_TRUE(text.endsWith(c.ending)) << text.toStdString();
        // Each message carries a real reason and never the generic "Unknown error".
        EXPECT_FALSE(text.contains("Unknown error")) << text.toStdString();
    }
}

namespace {

// The hook state is global so the plain function failStep can read it; each case sets it before
// saving.
fileio::SaveStep g_failingStep = fileio::SaveStep::Write;
int g_stepError = 0;

int failStep(fileio::SaveStep step)
{
    // Only the chosen step fails, with the chosen errno; 0 lets every other step succeed.
    return step == g_failingStep ? g_stepError : 0;
}

} // namespace

// A save that fails at its very end (the flush to disk, the close, the
// rename) is an error like any other, and the old file stays; a save that
// cannot begin says "could not be saved" with the reason, naming the folder
// where the folder is the cause; a named pipe is refused, and left alone.
TEST_F(DataFolderTest, SavesThatFailAtTheirEndOrCannotBeginSayWhy)
{
    const QString folder = data.file("shows");
    QDir().mkpath(folder);
    const QString path = folder + "/keep.pic";
    const QByteArray old(100, 'o');
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    auto content = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auto messageOf = [](const QString& target) {
        try {
            Archive::storeFile(target, [](Archive& ar) { ar.write("new", 3); });
        } catch (const ArchiveError& e) {
            return e.message();
        }
        return QStringLiteral("saved");
    };
    const QString eio = QStringLiteral("Input/output error");
    struct Case {
        fileio::SaveStep step;
        int error;
        QString target;
        QString message;
    };
    const Case cases[] = {
        {fileio::SaveStep::Sync, EIO, path,
         "An error occurred while writing " + path + ". " + eio + "."},
        {fileio::SaveStep::Close, EIO, path,
         "An error occurred while writing " + path + ". " + eio + "."},
        {fileio::SaveStep::Rename, EIO, path,
         "An error occurred while writing " + path + ". " + eio + "."},
        {fileio::SaveStep::Create, EROFS, folder + "/new.pic",
         folder + "/new.pic could not be saved. Read-only file system."},
        {fileio::SaveStep::Create, EACCES, folder + "/new.pic",
         folder + "/new.pic could not be saved. Its folder " + folder +
             " may not be written: Permission denied."},
        {fileio::SaveStep::Create, EACCES, path,
         path +
             " could not be saved. A save replaces the file and so needs a writable folder, "
             "but " +
             folder + " may not be written: Permission denied."},
    };
    // The hook stays installed until it is reset to nullptr below; if it were left in place, later
    // saves would fail.
    fileio::setSaveStepHookForTest(&failStep);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        g_failingStep = c.step;
        g_stepError = c.error;
        EXPECT_EQ(messageOf(c.target), c.message);
        EXPECT_EQ(content(), old);
        // After each failure the folder holds only keep.pic with its old 100 bytes.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.pic"});
    }
    fileio::setSaveStepHookForTest(nullptr);

    const QString pipe = folder + "/pipe.pic";
    // mkfifo makes a real named pipe at the target; it must succeed for the refusal case to mean
    // anything.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    EXPECT_EQ(messageOf(pipe), pipe + " is a named pipe, not a file, so nothing was saved there.");
    // The pipe still exists after the refused save and is still not a regular file.
    EXPECT_TRUE(QFileInfo(pipe).isFile() == false && QFileInfo::exists(pipe));
    EXPECT_EQ(messageOf(folder), folder + " is a folder, not a file, so nothing was saved there.");
}

TEST(Paths, DirectoryAndTitleSplitAPathTheStandardWay)
{
    struct Case {
        const char* path;
        const char* dir;
        const char* title;
    } cases[] = {
        {"/home/a/shows/show.pic", "/home/a/shows/", "show"},
        {"/home/a/shows/", "/home/a/shows/", ""},
        {"show.tar.pic", "", "show.tar"},
        {"/data/.hidden", "/data/", ""},
        {"/noext", "/", "noext"},
        {"", "", ""},
    };
    // The title drops only the last extension ("show.tar.pic" gives "show.tar"), and a name made
    // only of an extension, like ".hidden", gives an empty title.
    for (const auto& c : cases) {
        EXPECT_EQ(GetPathDirectory(c.path), c.dir) << c.path;
        EXPECT_EQ(GetPathFileTitle(c.path), c.title) << c.path;
    }
    // joinPath makes a single slash between its parts, whether they bring two slashes or none.
    EXPECT_EQ(joinPath("/a/", "/b"), "/a/b");
    EXPECT_EQ(joinPath("/a", "b"), "/a/b");
    EXPECT_EQ(withTrailingSlash("/a"), "/a/");
    EXPECT_TRUE(defaultDataFolder().endsWith("/Zantrel/"));
}

TEST_F(DataFolderTest, FileDialogsNeverStartAtTheFileSystemRoot)
{
    // Nothing stored, or a bare root, gives the caller's folder for that kind
    // of file; anything else stored is kept.
    EXPECT_EQ(startFolderOr("", data.file("ILDA/")), data.file("ILDA/"));
    EXPECT_EQ(startFolderOr("/", data.file("ILDA/")), data.file("ILDA/"));
    EXPECT_EQ(startFolderOr("/shows/ilda/", data.file("ILDA/")), "/shows/ilda/");

    // The dialog opens in the nearest existing folder, the home folder
    // rather than the root.
    QDir().mkpath(data.file("PIC"));
    EXPECT_EQ(FileDialog::startFolder(data.file("PIC/")), data.file("PIC"));
    // Neither ILDA/old nor ILDA exists, so the nearest existing folder is the data folder itself,
    // cleaned of its trailing slash.
    EXPECT_EQ(FileDialog::startFolder(data.file("ILDA/old/")), QDir::cleanPath(data.path()));
    // The root, an empty path and a path with no existing folder all give the home folder.
    EXPECT_EQ(FileDialog::startFolder("/"), QDir::homePath());
    EXPECT_EQ(FileDialog::startFolder(""), QDir::homePath());
    EXPECT_EQ(FileDialog::startFolder("/no-such-folder/below"), QDir::homePath());
}

TEST(TextCodec, Windows1252HasItsOwnUpperHalf)
{
    // 0x81 has no character of its own in Windows-1252; it decodes to U+0081 and encodes back to
    // the same byte.
    const char bytes[] = {'A', char(0x80), char(0x9F), char(0xE9), char(0x81)};
    const QString s = decodeWindows1252(bytes, 5);
    EXPECT_EQ(s, QString::fromUtf8("A\u20AC\u0178\u00E9\u0081"));
    EXPECT_EQ(encodeWindows1252(s), QByteArray(bytes, 5));
    // A character the code page cannot hold is written as '?'.
    EXPECT_EQ(encodeWindows1252(QString::fromUtf8("\u4E00")), "?");
}

TEST(Numbers, TheCLocaleHoldsWhateverTheUserLocaleIs)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The current locale name is copied because setlocale may change the string it returned; the
    // test uses only EXPECT macros, so the restore at its end always runs.
    const std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing; the helpers must not care
    EXPECT_EQ(formatDouble(0.25), "0.25");
    EXPECT_EQ(formatDouble(1234567.5, 'f', 1), "1234567.5");
    bool ok = false;
    EXPECT_DOUBLE_EQ(parseDouble(" 2.5 ", &ok), 2.5);
    EXPECT_TRUE(ok);
    // A comma is no decimal separator for these helpers: parsing gives 0 and sets ok to false.
    EXPECT_EQ(parseDouble("2,5", &ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(parseInt("-17", &ok), -17);
    EXPECT_TRUE(ok);
    std::setlocale(LC_ALL, saved.c_str());
}

// A window manager draws the title in a bold face beside the window's icon
// and its buttons, and cuts short a title the box is too narrow for: a box
// with a short text is still as wide as its title and that room.
TEST(MessageBoxes, ABoxIsAsWideAsItsTitle)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    for (const QString& title :
         {QStringLiteral("VBScript"), QStringLiteral("Picture scripts of the evening show")}) {
        int width = 0;
        QString shownTitle, shownText;
        QTimer poll;
        // Every 20 ms the timer looks for a visible modal message box, records its width and
        // texts, and accepts it so that show returns.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            width = box->width();
            shownTitle = box->windowTitle();
            shownText = box->text();
            box->accept();
        });
        poll.start(20);
        MessageRequest request;
        request.text = QStringLiteral("x");
        request.title = title;
        MessageBox::show(request);
        poll.stop();
        EXPECT_EQ(shownTitle, title);
        EXPECT_EQ(shownText, QStringLiteral("x"));
        // The box must be at least as wide as the bold title plus four line heights of room for
        // the icon and the window buttons.
        EXPECT_GE(width, fm.horizontalAdvance(title) + 4 * fm.height()) << title.toStdString();
    }
}

// A title wider than the screen cannot be shown whole; the box stays on
// the screen with its text and button inside it.
TEST(MessageBoxes, ATitleWiderThanTheScreenKeepsTheBoxOnIt)
{
    const QString title = QStringLiteral("A very long title ").repeated(40);
    // The available geometry excludes panels, so this is the width the box must fit into.
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    int width = 0, buttonRight = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        width = box->width();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        // Without an Ok button, 1 << 20 makes the check that the button lies inside the box fail.
        buttonRight = ok ? ok->geometry().right() : 1 << 20;
        box->accept();
    });
    poll.start(20);
    MessageRequest request;
    request.text = QStringLiteral("x");
    request.title = title;
    MessageBox::show(request);
    EXPECT_GT(width, 0);
    EXPECT_LE(width, screenWidth);
    EXPECT_LT(buttonRight, width);
}
