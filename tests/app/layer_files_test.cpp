// The layers and their files in the running program: which layer New and Open
// ask about, one file held by one layer only, and the title's mark of
// unsaved work.

#include "MainWindowTestSupport.h"

#include "app/AnimatorCommandIds.h"
#include "app/CAnimatorDlg.h"
#include "app/CommandIds.h"
#include "model/C3DObject.h"

#include <QDir>
#include <QFile>
#include <QWindow>

#include <memory>

namespace {

class LayerFiles : public MainWindowTest {
protected:
    void open(const QString& path)
    {
        chosen = path;
        choose("&File", cmd::FileOpen);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(frame(), k, mods);
    }
    // Work on the current layer that no file holds yet.
    void draw(int n)
    {
        doc()->SaveUndo();
        for (int i = 0; i < n; ++i)
            doc()->CurrentLayer().AppendPoint(C3DPoint(0.6, 0.1 + i / 100.0, 0.5));
        doc()->RedrawAllViews();
    }
    // The title as the window manager shows it.
    QString shownTitle() const { return frame()->windowHandle()->title(); }
};

TEST_F(LayerFiles, NewAndOpenAskOnlyAboutTheLayerTheyReplace)
{
    start();
    const QString a = picture("a.pic", 3);
    key(Qt::Key_1);
    draw(2); // unsaved work on layer 1
    key(Qt::Key_0);
    ASSERT_EQ(doc()->m_nCurLayer, 0);

    // Open into the empty layer 0: nothing to ask, layer 1 is not touched.
    answer = MessageAnswer::Cancel;
    open(a);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 3);
    EXPECT_EQ(doc()->ReadLayer(1).GetPointCount(), 2);

    // New on layer 0 after an edit asks about layer 0 alone.
    draw(1);
    choose("&File", cmd::FileNew);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("Overlay 0: " + a)) << messages[0].toStdString();
    EXPECT_FALSE(messages[0].contains("Overlay 1"));
    EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 4); // cancelled
    answer = MessageAnswer::No;
    choose("&File", cmd::FileNew);
    EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 0);
    EXPECT_EQ(doc()->ReadLayer(1).GetPointCount(), 2);
    key(Qt::Key_Z, Qt::ControlModifier); // New is undoable, with its file
    EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 4);
    EXPECT_EQ(doc()->GetPathName(), a);

    // Open over the changed layer asks about it; closing asks about every layer.
    messages.clear();
    answer = MessageAnswer::Cancel;
    open(picture("b.pic", 5));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(messages[0].contains("Overlay 1"));
    EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 4);
    messages.clear();
    EXPECT_FALSE(frame()->close());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("Overlay 0: " + a));
    EXPECT_TRUE(messages[0].contains("Overlay 1: not saved to a file yet"));
}

TEST_F(LayerFiles, AFileIsHeldByOneLayerAtATime)
{
    start();
    const QString a = picture("a.pic", 3);
    open(a);
    key(Qt::Key_2);

    // Opening it again on another layer: No leaves that layer as it was,
    // Yes brings a copy that has no file.
    answer = MessageAnswer::No;
    open(a);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(a + " is already open in Overlay 0"))
        << messages[0].toStdString();
    EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 0);
    answer = MessageAnswer::Yes;
    open(a);
    EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 3);
    EXPECT_TRUE(doc()->GetPathName().isEmpty());
    EXPECT_TRUE(doc()->LayerNeedsSaving(2));
    EXPECT_EQ(doc()->LayerPath(0), a);

    // Save As onto the file of layer 0 warns before anything is written.
    draw(1);
    messages.clear();
    answer = MessageAnswer::No;
    chosen = QDir(data.path()).filePath("./a.pic"); // the same file, spelt otherwise
    choose("&File", cmd::FileSaveAs);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("is open in Overlay 0")) << messages[0].toStdString();
    EXPECT_EQ(pointsIn(a), 3);
    EXPECT_TRUE(doc()->GetPathName().isEmpty());

    // Yes writes it, and layer 0 lets go of the file: at Exit, layer 0 is
    // saved under a new name and a.pic keeps what layer 2 wrote.
    answer = MessageAnswer::Yes;
    choose("&File", cmd::FileSaveAs);
    EXPECT_EQ(pointsIn(a), 4);
    EXPECT_EQ(doc()->LayerPath(2), chosen);
    EXPECT_TRUE(doc()->LayerPath(0).isEmpty());
    EXPECT_TRUE(doc()->LayerNeedsSaving(0));
    chosen = data.file("zero.pic");
    EXPECT_TRUE(frame()->close());
    EXPECT_EQ(pointsIn(a), 4);
    EXPECT_EQ(pointsIn(chosen), 3);
}

TEST_F(LayerFiles, TheTitleMarksUnsavedWorkUntilUndoReturnsToTheSavedState)
{
    start();
    const QString a = picture("shows/a.pic", 3);
    open(a);
    EXPECT_EQ(shownTitle(), "a.pic - Vextor");

    // Centred (Alt+C), the layer differs from its file; undo brings the
    // file's state back.
    key(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(shownTitle(), "a.pic* - Vextor");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownTitle(), "a.pic - Vextor");
    EXPECT_FALSE(doc()->IsModified());
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(shownTitle(), "a.pic* - Vextor");

    // A frame from the animator, taken back.
    key(Qt::Key_Z, Qt::ControlModifier);
    auto frame7 = std::make_unique<C3DObject>();
    frame7->AppendPoint(C3DPoint(0.5, 0.5, 0.5));
    frame7->ToEngine(1, 7);
    choose("&View", cmd::ViewAnimator);
    const auto animators = visibleWindows<CAnimatorDlg>();
    ASSERT_EQ(animators.size(), 1u);
    animators[0]->Frames().m_nSelFrame = 7;
    ASSERT_TRUE(animators[0]->OnCmdMsg(animcmd::AnimatorToEditor));
    EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 1);
    EXPECT_EQ(shownTitle(), "a.pic* - Vextor");
    animators[0]->OnCancel();
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 3);
    EXPECT_EQ(shownTitle(), "a.pic - Vextor");

    // Save As starts beside the layer's own file, not in the last folder used.
    Profile::writeString("PIC", "LastPath", data.path());
    chosen.clear();
    choose("&File", cmd::FileSaveAs);
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().folder, data.file("shows/"));
    EXPECT_EQ(dialogs.back().fileName, "a");
    // A folder that is gone: the last folder used, as before.
    ASSERT_TRUE(QDir(data.file("shows")).removeRecursively());
    choose("&File", cmd::FileSaveAs);
    EXPECT_EQ(dialogs.back().folder, data.path());
}

} // namespace
