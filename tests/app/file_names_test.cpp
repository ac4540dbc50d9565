// Paths the user gives the editor are looked at for what they are: a named
// pipe or a device given to File > Open is refused at once, two names of one
// file are one file, and a file that cannot be saved where it is says why
// before another name is asked for.

#include "MainWindowTestSupport.h"
#include "PipeWatch.h"

#include "app/CommandIds.h"
#include "engine/AtomicFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

using FileNames = MainWindowTest;

QByteArray content(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(FileNames, CtrlOOnAPipeOrADeviceSaysWhatItIsAtOnceAndChangesNothing)
{
    start();
    doc()->CurrentLayer().AppendPoint(C3DPoint(0.3, 0.3, 0.5));
    struct Special {
        const char* name;
        const char* kind;
        mode_t type;
        bool (*make)(const QString&);
    };
    const Special specials[] = {{"pipe.pic", "a named pipe", S_IFIFO, makePipe},
                                {"null.pic", "a device", S_IFCHR, makeNullDevice}};
    for (const Special& special : specials) {
        SCOPED_TRACE(special.name);
        const QString path = data.file(special.name);
        if (!special.make(path)) {
            std::printf("%s not made here: not tried\n", special.name);
            continue;
        }
        messages.clear();
        chosen = path;
        EXPECT_TRUE(returnsWithoutWaitingOn(
            path, [&] { QTest::keyClick(frame(), Qt::Key_O, Qt::ControlModifier); }));
        EXPECT_EQ(messages, QStringList{path + " is " + special.kind +
                                        ", not a file, so nothing was opened."});
        EXPECT_TRUE(isStill(path, special.type));
        EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 1);
        EXPECT_TRUE(doc()->GetPathName().isEmpty());
        EXPECT_TRUE(app->RecentFiles().isEmpty());
    }
}

// One file, one layer, by what the file is: saving another layer to a link
// of a layer's file asks first.
TEST_F(FileNames, ALinkToAnotherLayersFileIsThatFile)
{
    start();
    const QString file = data.file("one.pic");
    doc()->CurrentLayer().AppendPoint(C3DPoint(0.2, 0.2, 0.5));
    ASSERT_TRUE(doc()->DoSave(file));
    ASSERT_TRUE(QFile::link(file, data.file("link.pic")));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                     QFile::encodeName(data.file("hard.pic")).constData()),
              0);
    EXPECT_EQ(doc()->LayerHoldingFile(data.file("link.pic"), -1), doc()->m_nCurLayer);
    EXPECT_EQ(doc()->LayerHoldingFile(data.file("hard.pic"), -1), doc()->m_nCurLayer);
    EXPECT_EQ(doc()->LayerHoldingFile(data.file("PIC/../one.pic"), -1), doc()->m_nCurLayer);
    EXPECT_EQ(doc()->LayerHoldingFile(data.file("other.pic"), -1), -1);

    // Each name opens the file itself; the recent files hold it once, under
    // the name last used.
    for (const QString& name : {file, data.file("link.pic"), data.file("hard.pic")}) {
        SCOPED_TRACE(name.toStdString());
        doc()->OnNewDocument();
        chosen = name;
        QTest::keyClick(frame(), Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 1);
        EXPECT_EQ(doc()->GetPathName(), name);
        EXPECT_TRUE(messages.isEmpty());
    }
    EXPECT_EQ(app->RecentFiles(), QStringList{data.file("hard.pic")});
}

// Ctrl+S on a file whose folder may not be written tells why before it asks
// for another name; a save under that name then goes where the user chose.
TEST_F(FileNames, CtrlSOnAFileThatCannotBeReplacedSaysWhyBeforeAskingForAName)
{
    start();
    QDir().mkpath(data.file("shows"));
    const QString path = data.file("shows/kept.pic");
    doc()->CurrentLayer().AppendPoint(C3DPoint(0.2, 0.2, 0.5));
    ASSERT_TRUE(doc()->DoSave(path));
    const QByteArray old = content(path);
    doc()->SaveUndo();
    doc()->CurrentLayer().AppendPoint(C3DPoint(0.8, 0.8, 0.5));
    doc()->SetModifiedFlag();

    // The folder refuses new files, as one the user may not write does.
    fileio::setSaveStepHookForTest(
        [](fileio::SaveStep step) { return step == fileio::SaveStep::Create ? EACCES : 0; });
    QStringList events;
    MessageBox::setResponder([&](const MessageRequest& r) {
        events << "message: " + r.text;
        return MessageAnswer::Ok;
    });
    FileDialog::setResponder([&](const FileDialogRequest& r) {
        events << "dialog: " + r.title;
        fileio::setSaveStepHookForTest(nullptr);
        return QStringList{data.file("elsewhere.pic")};
    });
    QTest::keyClick(frame(), Qt::Key_S, Qt::ControlModifier);
    fileio::setSaveStepHookForTest(nullptr);

    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0], "message: " + path +
                             " could not be saved. A save replaces the file and so needs a "
                             "writable folder, but " +
                             data.file("shows") + " may not be written: Permission denied.");
    EXPECT_EQ(events[1], "dialog: Save As");
    EXPECT_EQ(content(path), old);
    EXPECT_EQ(doc()->GetPathName(), data.file("elsewhere.pic"));
    EXPECT_EQ(content(data.file("elsewhere.pic")).size(), 14 + 2 * 11);
    EXPECT_FALSE(doc()->IsModified());
}

} // namespace
