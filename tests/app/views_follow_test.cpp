// What shows the pictures follows every change that reaches them: the
// status bar's point count and the grids of all open animator windows,
// driven through the program's own menus and views.

#include "MainWindowTestSupport.h"

#include "app/AnimatorCommandIds.h"
#include "app/CAnimatorDlg.h"
#include "app/CommandIds.h"
#include "editor/CTOLVANView.h"
#include "engine/halvern.h"
#include "model/C3DObject.h"

#include <QFile>

#include <map>
#include <memory>
#include <vector>

namespace {

// Counts the paints each watched widget receives.
class PaintCounter : public QObject {
public:
    void watch(QWidget* w)
    {
        w->installEventFilter(this);
        paints[w] = 0;
    }
    // Waits until each of the widgets was painted since the last reset.
    bool repainted(const std::vector<QWidget*>& widgets)
    {
        return QTest::qWaitFor(
            [&] {
                for (QWidget* w : widgets)
                    if (paints[w] == 0)
                        return false;
                return true;
            },
            2000);
    }
    void reset()
    {
        QApplication::processEvents();
        for (auto& [w, n] : paints)
            n = 0;
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return false;
    }
    std::map<QObject*, int> paints;
};

class ViewsFollow : public MainWindowTest {
protected:
    void TearDown() override
    {
        for (CAnimatorDlg* dlg : std::vector<CAnimatorDlg*>(CAnimatorDlg::OpenWindows()))
            dlg->OnCancel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
    }
    // A click of the point tool in the front view: two points appended.
    // (Choosing the tool again would open its options.)
    void dropPoint(QPoint at)
    {
        if (doc()->m_nTool != 3)
            choose("&Tool", cmd::ToolPoint);
        QTest::mouseClick(frame()->Panes()[0]->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    bool countShows(int n)
    {
        return QTest::qWaitFor([&] { return frame()->PaneText(5) == QString("Count %1").arg(n); },
                               2000);
    }
};

} // namespace

TEST_F(ViewsFollow, TheStatusBarCountFollowsEditsAndUndo)
{
    start();
    dropPoint({100, 100});
    EXPECT_TRUE(countShows(2)) << frame()->PaneText(5).toStdString();
    dropPoint({150, 120});
    EXPECT_TRUE(countShows(4)) << frame()->PaneText(5).toStdString();
    choose("&Edit", cmd::EditUndo);
    EXPECT_TRUE(countShows(2)) << frame()->PaneText(5).toStdString();
}

TEST_F(ViewsFollow, EveryAnimatorGridShowsFrameChangesMadeElsewhere)
{
    start();
    choose("&View", cmd::ViewAnimator);
    choose("&View", cmd::ViewAnimator);
    const std::vector<CAnimatorDlg*> windows = CAnimatorDlg::OpenWindows();
    ASSERT_EQ(windows.size(), 2u);
    PaintCounter counter;
    for (CAnimatorDlg* dlg : windows) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
        counter.watch(&dlg->Frames());
    }
    QWidget* first = &windows[0]->Frames();
    QWidget* second = &windows[1]->Frames();

    // Edits reach the engine's frame 1, which both grids show.
    counter.reset();
    dropPoint({100, 100});
    EXPECT_TRUE(counter.repainted({first, second})) << "edit";
    counter.reset();
    choose("&Edit", cmd::EditUndo);
    EXPECT_TRUE(counter.repainted({first, second})) << "undo";

    // An import in one window shows in the other.
    auto picture = std::make_unique<C3DObject>();
    for (double x : {0.2, 0.4, 0.6})
        picture->AppendPoint(C3DPoint(x, 0.5, 0.5));
    picture->ToEngine(1, 30);
    ASSERT_TRUE(displayexportilda(1, QFile::encodeName(data.file("a.ild")).constData(), 30, 30));
    chosen = data.file("a.ild");
    windows[0]->Frames().m_nSelFrame = 5;
    counter.reset();
    ASSERT_TRUE(windows[0]->OnCmdMsg(animcmd::ImportIlda));
    EXPECT_EQ(displaygetpic(1, 5), 3);
    EXPECT_TRUE(counter.repainted({second})) << "import";

    // A catalogue opened from the main menu, in a window of its own.
    ASSERT_TRUE(savecat(1, QFile::encodeName(data.file("show.cat")).constData()));
    chosen = data.file("show.cat");
    counter.reset();
    choose("&File", cmd::FileOpenCat);
    EXPECT_EQ(CAnimatorDlg::OpenWindows().size(), 3u);
    EXPECT_TRUE(counter.repainted({first, second})) << "catalogue";
}
