// What shows the pictures follows every change that reaches them: the
// status bar's point count and the grids of all open animator windows,
// driven through the program's own menus and views.

#include "MainWindowTestSupport.h"

#include "app/AnimatorCommandIds.h"
#include "app/CAnimatorDlg.h"
#include "app/CommandIds.h"
#include "editor/CTOLVANView.h"
#include "editor/dialogs/CActivePointDlg.h"
#include "editor/dialogs/CAttributDlg.h"
#include "engine/halvern.h"
#include "model/C3DObject.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>

#include <cmath>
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

TEST_F(ViewsFollow, TheStatusBarFollowsLayerKeysUndoAndRedoWithoutThePointer)
{
    start();
    dropPoint({100, 100});
    ASSERT_TRUE(countShows(2));
    QWidget* pane = frame()->Panes()[0];
    pane->setFocus();
    // Keys only: the pointer stays where it is.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* layer;
        int count;
    } steps[] = {
        {Qt::Key_3, Qt::NoModifier, "Layer: 3", 0},
        {Qt::Key_0, Qt::NoModifier, "Layer: 0", 2},
        {Qt::Key_Z, Qt::ControlModifier, "Layer: 0", 0},
        {Qt::Key_Y, Qt::ControlModifier, "Layer: 0", 2},
    };
    for (const Step& step : steps) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : pane, step.key,
                        step.modifiers);
        EXPECT_TRUE(frame()->PaneText(1).endsWith(QString::fromLatin1(step.layer)))
            << step.layer << " " << frame()->PaneText(1).toStdString();
        EXPECT_EQ(frame()->PaneText(5), QString("Count %1").arg(step.count)) << step.layer;
    }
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

// The active point window shows the current point again after a tool draws,
// after undo and after a switch of the layer, and leaves the chosen tool.
TEST_F(ViewsFollow, TheActivePointWindowFollowsTheCurrentLayer)
{
    start();
    choose("&Edit", cmd::EditActivePoint);
    CActivePointDlg* w = g_pActivePointDlg;
    ASSERT_NE(w, nullptr);
    const auto shows = [&](const QString& number, double x) {
        return QTest::qWaitFor(
            [&] {
                return w->edit(CActivePointDlg::IDC_POINTNUMBER)->text() == number &&
                       std::abs(w->edit(CActivePointDlg::IDC_X)->text().toDouble() - x) < 1e-4;
            },
            2000);
    };
    EXPECT_TRUE(shows("0", 0.5)); // the empty layer's spare record

    dropPoint({100, 100});
    ASSERT_EQ(doc()->CurrentLayer().GetPointCount(), 2);
    const double x1 = doc()->CurrentLayer().GetX(1);
    EXPECT_NE(x1, 0.5);
    EXPECT_TRUE(shows("1", x1)) << w->edit(CActivePointDlg::IDC_POINTNUMBER)->text().toStdString();
    EXPECT_EQ(doc()->m_nTool, 3); // still the point tool
    dropPoint({200, 150});
    EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 4);

    frame()->Router()->execute(cmd::Overlay3);
    EXPECT_TRUE(shows("0", 0.5));
    frame()->Router()->execute(cmd::Overlay0);
    EXPECT_TRUE(shows("1", x1));
    doc()->CurrentLayer().m_nCurrent = 4;
    choose("&Edit", cmd::EditUndo);
    const C3DObject& layer = doc()->CurrentLayer();
    EXPECT_EQ(layer.GetPointCount(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return layer.m_nCurrent >= 1 && layer.m_nCurrent <= 2; }));
    EXPECT_TRUE(shows(QString::number(layer.m_nCurrent), layer.GetCurX()));
    CloseActivePointWindow();
}

// Keys typed while a button of the active point window has the focus are the
// window's: the arrows step the point, A toggles its Active flag. They are
// not the main window's shortcuts (A makes all points active there, digits
// switch the layer).
TEST_F(ViewsFollow, TheActivePointWindowKeepsItsKeysWhileAButtonHasTheFocus)
{
    start();
    dropPoint({100, 100});
    dropPoint({200, 150});
    choose("&Edit", cmd::EditActivePoint);
    CActivePointDlg* w = g_pActivePointDlg;
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    C3DObject& layer = doc()->CurrentLayer();
    const auto onButton = [&](Qt::Key key) {
        w->button(CActivePointDlg::IDC_CLONE)->setFocus();
        QTest::keyClick(w->windowHandle(), key); // through the shortcut map, as typed
    };
    onButton(Qt::Key_Right);
    EXPECT_EQ(layer.m_nCurrent, 2);
    onButton(Qt::Key_Right);
    EXPECT_EQ(layer.m_nCurrent, 3);
    onButton(Qt::Key_Left);
    EXPECT_EQ(layer.m_nCurrent, 2);

    std::vector<bool> active;
    for (int i = 1; i <= 4; ++i)
        active.push_back(layer.IsActive(i));
    onButton(Qt::Key_A);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(layer.IsActive(i), i == 2 ? !active[1] : active[i - 1]) << i;
    onButton(Qt::Key_3);
    EXPECT_EQ(doc()->m_nCurLayer, 0);
    CloseActivePointWindow();
}

// The same holds in the point attributes window: a digit typed while one of
// its buttons has the focus stays with the window and never switches the
// main window's layer.
TEST_F(ViewsFollow, ThePointAttributesWindowKeepsPlainKeysWhileAButtonHasTheFocus)
{
    start();
    choose("&Edit", cmd::EditPointAttributes);
    const std::vector<CAttributDlg*> windows = visibleWindows<CAttributDlg>();
    ASSERT_EQ(windows.size(), 1u);
    CAttributDlg* w = windows.front();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->button(CAttributDlg::IDC_BLANK)->setFocus();
    QTest::keyClick(w->windowHandle(), Qt::Key_3); // through the shortcut map, as typed
    QTest::keyClick(w->windowHandle(), Qt::Key_5);
    EXPECT_EQ(doc()->m_nCurLayer, 0);
    w->close();
}
