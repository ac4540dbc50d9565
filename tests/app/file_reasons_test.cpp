// A file that cannot be opened or saved is reported with the system's
// reason, in English like the rest of the message whatever the user's
// locale, by the editor's own files and the engine's alike.

#include "GermanLocale.h"
#include "MainWindowTestSupport.h"
#include "ReadRefused.h"

#include "app/AnimatorCommandIds.h"
#include "app/CAnimatorDlg.h"
#include "app/CommandIds.h"
#include "engine/AtomicFile.h"

#include <QCoreApplication>
#include <QEvent>

#include <cerrno>
#include <functional>

namespace {

class FileReasons : public MainWindowTest {
protected:
    void TearDown() override
    {
        fileio::setSaveStepHookForTest(nullptr);
        CAnimatorDlg::CloseWindowsOf(doc());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
    }
    // The animator's Load Pic of the file into the selected frame, 0.
    void loadIntoFrame(const QString& file)
    {
        auto* animator = new CAnimatorDlg(doc());
        chosen = file;
        animator->OnCmdMsg(animcmd::LoadPic);
    }
};

void savePicture(const QString& path, int points)
{
    C3DObject pic;
    for (int k = 0; k < points; ++k)
        pic.AppendPoint(C3DPoint(0.1 * (k + 1), 0.5, 0.5));
    pic.SaveFile(path);
}

// Open and the animator's Load Pic of a file the user may not read say that
// permission was denied, and leave the layer and the frame as they were.
TEST_F(FileReasons, AFileTheUserMayNotReadIsReportedAsSuch)
{
    start();
    const QString path = data.file("private.pic");
    savePicture(path, 3);
    ReadRefused refused(path);
    if (!refused.refused())
        GTEST_SKIP() << "this user may read every file";

    chosen = path;
    QTest::keyClick(frame(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(messages.join('\n').toStdString(),
              (path + " could not be accessed. Permission denied.").toStdString());
    EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 0);
    EXPECT_TRUE(doc()->GetPathName().isEmpty());

    messages.clear();
    loadIntoFrame(path);
    EXPECT_EQ(messages.join('\n').toStdString(),
              (path + ": The picture file could not be opened: Permission denied.").toStdString());
    EXPECT_EQ(displaygetpic(1, 0), 0);
}

// Under a German locale the C library words its reasons in German; the
// program's messages still end in English.
TEST_F(FileReasons, ReasonsReadInEnglishWhateverTheLocale)
{
    GermanLocale german;
    if (!german.active())
        GTEST_SKIP() << "no German locale here";
    start();
    const QString tooLong = data.file(QString(300, QLatin1Char('x')) + ".pic");
    const QString saved = data.file("saved.pic");
    ASSERT_TRUE(doc()->DoSave(saved));
    struct Case {
        const char* what;
        std::function<void()> act;
        QString ending;
    };
    const Case cases[] = {
        {"open",
         [&] {
             chosen = tooLong;
             QTest::keyClick(frame(), Qt::Key_O, Qt::ControlModifier);
         },
         " File name too long."},
        {"save on a read-only file system",
         [&] {
             fileio::setSaveStepHookForTest([](fileio::SaveStep step) {
                 return step == fileio::SaveStep::Create ? EROFS : 0;
             });
             chosen.clear(); // no other name
             QTest::keyClick(frame(), Qt::Key_S, Qt::ControlModifier);
             fileio::setSaveStepHookForTest(nullptr);
         },
         saved + " could not be saved. Read-only file system."},
        {"load into a frame", [&] { loadIntoFrame(tooLong); }, ": File name too long."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        c.act();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].endsWith(c.ending)) << messages[0].toStdString();
    }
}

// A folder opened, or a file where a folder of the save should be: the
// message says what is in the way, and the document stays as it was.
TEST_F(FileReasons, AFolderOrAFileInTheWayIsNamedAsWhatItIs)
{
    start();
    const QString file = picture("good.pic", 2);
    const QString folder = data.file("shows.pic");
    QDir().mkpath(folder);
    struct Case {
        const char* what;
        int command;
        QString path;
        QString message;
    };
    const Case cases[] = {
        {"open a folder", cmd::FileOpen, folder,
         folder + " is a folder, not a file, so nothing was opened."},
        {"save into a file", cmd::FileSaveAs, file + "/x.pic",
         file + "/x.pic could not be saved. Its folder " + file + " is a file, not a folder."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        chosen = c.path;
        frame()->Router()->execute(c.command);
        EXPECT_EQ(messages.join('\n').toStdString(), c.message.toStdString());
        EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 0);
        EXPECT_TRUE(doc()->GetPathName().isEmpty());
    }
    EXPECT_EQ(pointsIn(file), 2);
}

} // namespace
