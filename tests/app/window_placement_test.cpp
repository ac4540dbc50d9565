// Placement, stacking and focus of the modeless windows on a real X display under a
// window manager, with the program's maximised main window behind them.

#include "AppTestSupport.h"

#include "app/AnimatorCommandIds.h"
#include "app/CAnimatorDlg.h"
#include "app/CMainFrame.h"
#include "app/CScriptEditorDlg.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"
#include "app/CommandIds.h"
#include "editor/CTOLVANView.h"
#include "editor/dialogs/CActivePointDlg.h"
#include "editor/dialogs/CAttributDlg.h"
#include "laser/CLaserDlg.h"
#include "laser/ScanningParameterDlg.h"
#include "platform/widgets/WindowPosition.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using Window = EditorDocument::ModelessWindow;

// One kind of window that keeps its place: how it opens and closes, and the
// profile section of its place.
struct Kind {
    const char* section;
    std::function<QWidget*(CTOLVANDoc&)> open;
};

class Placement : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(windowManagerRunning());
        beforeStart();
        app = std::make_unique<CTOLVANApp>();
        ASSERT_TRUE(app->InitInstance({}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->MainFrame()));
        app->MainFrame()->FillMenus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return framed(app->MainFrame()); }));
    }
    void TearDown() override
    {
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<CAttributDlg*>(w) || dynamic_cast<CAnimatorDlg*>(w))
                windows.emplace_back(w);
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        app.reset();
        AppTest::TearDown();
    }
    virtual void beforeStart() {}
    CTOLVANDoc& doc() { return *app->Document(); }

    static bool framed(const QWidget* w)
    {
        return w->isVisible() && WindowPosition::frameGeometry(*w) != w->geometry();
    }
    // Waits until the window manager has framed the window and the placement
    // has settled (it places the window once more after the framing).
    static QRect settledFrame(QWidget* w)
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(QTest::qWaitFor(
            [w] { return framed(w) && !w->findChild<QObject*>("WindowPosition::FramingWatch"); },
            10000))
            << "frame " << WindowPosition::frameGeometry(*w).x() << ","
            << WindowPosition::frameGeometry(*w).y() << ", client " << w->geometry().x() << ","
            << w->geometry().y() << " " << w->geometry().width() << "x" << w->geometry().height()
            << ", visible " << w->isVisible() << ", watched "
            << bool(w->findChild<QObject*>("WindowPosition::FramingWatch"));
        QTest::qWait(50);
        return WindowPosition::frameGeometry(*w);
    }
    static bool turnTo(QWidget* w) { return turnToWindow(w); }
    int menuBarBottom() const
    {
        QMenuBar* bar = app->MainFrame()->menuBar();
        return bar->mapToGlobal(QPoint(0, bar->height())).y();
    }
    QRect screenArea() const { return app->MainFrame()->screen()->availableGeometry(); }

    static std::vector<Kind> kinds()
    {
        return {
            {"ActivePointDlg",
             [](CTOLVANDoc& d) -> QWidget* {
                 d.OpenModelessWindow(Window::ActivePoint);
                 return g_pActivePointDlg;
             }},
            {"ScanningParameterDlg",
             [](CTOLVANDoc& d) -> QWidget* {
                 d.OpenModelessWindow(Window::ScanningParameter);
                 return g_pScanningParameterDlg;
             }},
            {"LaserDlg",
             [](CTOLVANDoc& d) -> QWidget* {
                 d.OpenModelessWindow(Window::Preview);
                 return g_pLaserDlg;
             }},
            {"AttributDlg",
             [](CTOLVANDoc& d) -> QWidget* {
                 d.OnCmdMsg(cmd::EditPointAttributes);
                 const auto open = visibleWindows<CAttributDlg>();
                 return open.empty() ? nullptr : open.front();
             }},
        };
    }
    static void close(QWidget* w)
    {
        if (dynamic_cast<CLaserDlg*>(w))
            ClosePreviewWindow();
        else
            w->close();
        QTest::qWait(50);
    }

    std::unique_ptr<CTOLVANApp> app;
};

} // namespace

TEST_F(Placement, WindowsReopenExactlyWhereTheyWereClosed)
{
    // The preview trusts its place only on the same set of monitors.
    Profile::writeInt("LaserDlg", "MonCount", int(QGuiApplication::screens().size()));
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.section);
        Profile::writeInt(kind.section, "x", 300);
        Profile::writeInt(kind.section, "y", 200);
        Profile::writeInt(kind.section, "cx", 320);
        Profile::writeInt(kind.section, "cy", 300);
        for (int round = 0; round < 3; ++round) {
            QWidget* w = kind.open(doc());
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(settledFrame(w).topLeft(), QPoint(300, 200)) << "opening " << round;
            close(w);
            EXPECT_EQ(Profile::getInt(kind.section, "x", -1), 300);
            EXPECT_EQ(Profile::getInt(kind.section, "y", -1), 200);
        }
    }
}

// Also a place on the screen that would hide the main window's menus: older
// versions stored (0, 0) when the places were reset.
TEST_F(Placement, WindowsWithoutAUsablePlaceOpenFullyVisibleBelowTheMenuBar)
{
    const QRect area = screenArea();
    const struct {
        const char* what;
        std::optional<QPoint> stored;
    } cases[] = {
        {"no place", std::nullopt},
        {"above the screen", QPoint(200, -2000)},
        {"right of the screen", QPoint(area.right() + 400, 100)},
        {"left and above", QPoint(-5000, -5000)},
        {"the screen's corner", area.topLeft()},
        {"partly above, at the right", QPoint(area.right() - 500, area.top() - 8)},
    };
    for (const Kind& kind : kinds()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.section) + ", " + c.what);
            if (c.stored) {
                Profile::writeInt(kind.section, "x", c.stored->x());
                Profile::writeInt(kind.section, "y", c.stored->y());
            } else {
                Profile::remove(kind.section, "x");
                Profile::remove(kind.section, "y");
            }
            QWidget* w = kind.open(doc());
            ASSERT_NE(w, nullptr);
            const QRect frame = settledFrame(w);
            EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y();
            EXPECT_GE(frame.top(), menuBarBottom());
            close(w);
        }
    }
}

// Windows without a stored place, open at the same time, cascade: each title
// bar stays clear of the windows opened after it.
TEST_F(Placement, WindowsAtTheDefaultPlaceCascade)
{
    std::vector<QWidget*> opened;
    for (const Kind& kind : kinds()) {
        if (std::string(kind.section) == "ScanningParameterDlg")
            continue; // a wide window of its own, opened on its own
        Profile::remove(kind.section, "x");
        Profile::remove(kind.section, "y");
        QWidget* w = kind.open(doc());
        ASSERT_NE(w, nullptr) << kind.section;
        settledFrame(w);
        opened.push_back(w);
    }
    for (std::size_t i = 0; i < opened.size(); ++i)
        for (std::size_t j = i + 1; j < opened.size(); ++j) {
            const QRect earlier = WindowPosition::frameGeometry(*opened[i]);
            const QRect later = WindowPosition::frameGeometry(*opened[j]);
            EXPECT_FALSE(later.contains(earlier.topLeft() + QPoint(4, 4)))
                << i << " at " << earlier.x() << "," << earlier.y() << " under " << j << " at "
                << later.x() << "," << later.y();
            EXPECT_GE(later.top(), menuBarBottom());
        }
    for (QWidget* w : opened)
        close(w);
}

TEST_F(Placement, ASecondAttributeWindowCascadesFromTheFirst)
{
    for (bool storedPlace : {false, true}) {
        SCOPED_TRACE(storedPlace ? "stored place" : "default place");
        if (storedPlace) {
            Profile::writeInt("AttributDlg", "x", 300);
            Profile::writeInt("AttributDlg", "y", 200);
            Profile::writeInt("AttributDlg", "cx", 200);
            Profile::writeInt("AttributDlg", "cy", 500);
        }
        doc().OnCmdMsg(cmd::EditPointAttributes);
        doc().OnCmdMsg(cmd::EditPointAttributes);
        const auto open = visibleWindows<CAttributDlg>();
        ASSERT_EQ(open.size(), 2u);
        const QRect first = settledFrame(open[0]);
        const QRect second = settledFrame(open[1]);
        EXPECT_GE(std::abs(second.x() - first.x()), 16) << first.x() << " " << second.x();
        EXPECT_GE(std::abs(second.y() - first.y()), 16) << first.y() << " " << second.y();
        for (CAttributDlg* w : open)
            close(w);
    }
}

TEST_F(Placement, ThePreviewOpensBesideTheToolBarsThePaletteAndTheFirstPicture)
{
    // A first start: no place stored.
    doc().OpenModelessWindow(Window::Preview);
    ASSERT_TRUE(g_pLaserDlg);
    const QRect frame = settledFrame(g_pLaserDlg);
    EXPECT_TRUE(screenArea().contains(frame));
    EXPECT_GE(frame.top(), menuBarBottom());
    CMainFrame* main = app->MainFrame();
    const CTOLVANView* first = main->Panes()[0];
    const QRect picture = first->VisibleSquare();
    const QRect parts[] = {
        main->MainToolBar()->geometry(), main->ToolsBar()->geometry(),
        main->PalettePanel()->geometry(),
        QRect(first->viewport()->mapTo(main, picture.topLeft()), picture.size())};
    for (const QRect& part : parts) {
        const QRect r(main->mapToGlobal(part.topLeft()), part.size());
        EXPECT_FALSE(r.intersects(frame))
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " under "
            << frame.x() << "," << frame.y();
    }
    // Its menu bar shows every menu.
    EXPECT_GE(g_pLaserDlg->menuBar()->width(), g_pLaserDlg->menuBar()->sizeHint().width());
    close(g_pLaserDlg);
}

TEST_F(Placement, EveryToolShowsOnAScreen768PixelsHigh)
{
    CMainFrame* main = app->MainFrame();
    main->showNormal();
    // The window manager gives the window back the frame of a normal window
    // some time after its size; the frame's height is that frame's.
    const QMargins normal = normalWindowFrame();
    ASSERT_TRUE(QTest::qWaitFor(
        [main, normal] {
            const QRect frame = WindowPosition::frameGeometry(*main);
            const QRect client = main->geometry();
            return !(main->windowState() & Qt::WindowMaximized) &&
                   QMargins(client.left() - frame.left(), client.top() - frame.top(),
                            frame.right() - client.right(),
                            frame.bottom() - client.bottom()) == normal;
        },
        30000));
    // The client area of a maximised window on a screen of 1366 x 768.
    const int frameHeight = WindowPosition::frameGeometry(*main).height() - main->height();
    const QSize client(1366, 768 - frameHeight);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (main->size() != client)
                main->setGeometry(QRect(screenArea().topLeft() + QPoint(0, 30), client));
            return main->size() == client;
        },
        5000));
    QToolBar* bar = main->ToolsBar();
    auto allShown = [bar] {
        const auto* extension = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
        if (extension && extension->isVisible())
            return false;
        for (QAction* a : bar->actions())
            if (QWidget* w = bar->widgetForAction(a); w && !a->isSeparator() && !w->isVisible())
                return false;
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(allShown, 3000))
        << "bar " << bar->height() << ", icons " << bar->iconSize().height();
    EXPECT_GE(bar->iconSize().height(), 10);
    // With room again, the buttons take their full size.
    main->showMaximized();
    EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->iconSize().height() == 15; }, 3000));
    EXPECT_TRUE(allShown());
}

TEST_F(Placement, AWindowStickingOutOfTheScreenIsMovedOnto)
{
    const QRect area = screenArea();
    Profile::writeInt("ActivePointDlg", "x", area.right() - 50);
    Profile::writeInt("ActivePointDlg", "y", area.bottom() - 50);
    QWidget* w = kinds()[0].open(doc());
    const QRect frame = settledFrame(w);
    EXPECT_TRUE(area.contains(frame));
    EXPECT_EQ(frame.right(), area.right());
    EXPECT_EQ(frame.bottom(), area.bottom());
    close(w);
}

TEST_F(Placement, ModelessWindowsStayAboveTheMainWindow)
{
    CMainFrame* frame = app->MainFrame();
    doc().OpenModelessWindow(Window::Preview);
    doc().OnCmdMsg(cmd::ViewAnimator);
    std::vector<QWidget*> windows{g_pLaserDlg};
    for (CAnimatorDlg* w : visibleWindows<CAnimatorDlg>())
        windows.push_back(w);
    ASSERT_EQ(windows.size(), 2u);
    for (QWidget* w : windows)
        settledFrame(w);

    // A click into the main window activates and raises it.
    // A point of a window that no other window covers.
    auto uncovered = [&windows](QWidget* w) {
        const QRect r = w->geometry();
        for (int y = r.top() + 10; y < r.bottom(); y += 20)
            for (int x = r.left() + 10; x < r.right(); x += 20) {
                const QPoint p(x, y);
                if (std::none_of(windows.begin(), windows.end(), [&](QWidget* o) {
                        return o != w && WindowPosition::frameGeometry(*o).contains(p);
                    }))
                    return p;
            }
        return r.center();
    };
    for (QWidget* w : windows) {
        const QPoint inside = uncovered(w);
        QWidget* pane = QApplication::widgetAt(inside);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->window(), w) << "before the click";
        frame->activateWindow();
        frame->raise();
        QTest::mouseClick(frame->centralWidget(), Qt::LeftButton, {},
                          frame->centralWidget()->rect().center());
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
        QTest::qWait(200);
        pane = QApplication::widgetAt(inside);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->window(), w) << "after a click into the main window";
    }
    ClosePreviewWindow();
}

// A refused value typed into a tool window, reported when the user turns to
// the main window: after the message the focus is back in the field, in its
// own window, so the next keys do not reach the main window.
TEST_F(Placement, ARefusedValueTakesTheFocusBackToItsField)
{
    doc().OpenModelessWindow(Window::ActivePoint);
    CActivePointDlg* tool = g_pActivePointDlg;
    ASSERT_NE(tool, nullptr);
    settledFrame(tool);
    QLineEdit* field = tool->edit(CActivePointDlg::IDC_COLORINDEX);
    tool->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tool));
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "99");

    // The real message box, answered by a click on its button.
    MessageBox::setResponder({});
    QStringList shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown << box->text();
            box->defaultButton() ? box->defaultButton()->click() : box->accept();
        }
    });
    answer.start(50);
    // The user turns to the main window; leaving the field reports the value.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (!shown.isEmpty())
                return true;
            if (QApplication::activeWindow() != app->MainFrame())
                app->MainFrame()->activateWindow();
            return false;
        },
        5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == tool; }, 5000));
    QTest::qWait(200);
    answer.stop();
    EXPECT_EQ(shown, QStringList{"Enter an integer between 0 and 63."});
    EXPECT_EQ(QApplication::activeWindow(), tool);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(app->Document()->m_nCurLayer, 0);
}

// A tool window opened from the menu takes the keys at once: the user types a
// value into it without clicking it first, and the digits must not reach the
// main window, where they switch layers. Asking again for a window that is
// already open gives it the keys again.
TEST_F(Placement, AWindowOpenedByItsCommandTakesTheKeys)
{
    CMainFrame* frame = app->MainFrame();
    const struct {
        const char* what;
        int command;
    } cases[] = {
        {"active point", cmd::EditActivePoint},
        {"point attributes", cmd::EditPointAttributes},
        {"scanning parameters", cmd::EditScanningParameter},
        {"animator", cmd::ViewAnimator},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = topLevelsNow();
        ASSERT_TRUE(turnTo(frame));
        doc().OnCmdMsg(c.command);
        QWidget* opened = openedSince(before, frame);
        ASSERT_NE(opened, nullptr);
        settledFrame(opened);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == opened; }, 3000));
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : frame;
        QTest::keyClick(keys, Qt::Key_3);
        EXPECT_EQ(doc().m_nCurLayer, 0);

        if (c.command != cmd::EditPointAttributes && c.command != cmd::ViewAnimator) {
            ASSERT_TRUE(turnTo(frame));
            doc().OnCmdMsg(c.command);
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return QApplication::activeWindow() == opened; }, 3000))
                << "asked for again";
        }
        if (opened == g_pScanningParameterDlg)
            CloseScanningParameterWindow();
        else
            opened->close();
        QTest::qWait(50);
    }
}

// The preview that the program opens by itself at start-up leaves the keys
// with the main window: the first tool key or layer digit the user types
// reaches the editor. Opened by the user, it takes them.
class PlacementWithPreview : public Placement {
protected:
    void beforeStart() override { Profile::writeInt("LaserPreview", "Mode", 1); }
};

TEST_F(PlacementWithPreview, ThePreviewOpenedAtStartUpLeavesTheKeysWithTheMainWindow)
{
    CMainFrame* frame = app->MainFrame();
    ASSERT_TRUE(QTest::qWaitFor([] { return g_pLaserDlg != nullptr; }, 5000));
    settledFrame(g_pLaserDlg);
    QTest::qWait(300);
    EXPECT_EQ(QApplication::activeWindow(), frame);

    doc().TogglePreviewWindow();
    ASSERT_EQ(g_pLaserDlg, nullptr);
    ASSERT_TRUE(turnTo(frame));
    doc().TogglePreviewWindow();
    ASSERT_NE(g_pLaserDlg, nullptr);
    QWidget* preview = g_pLaserDlg;
    settledFrame(preview);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == preview; }, 3000));
    ClosePreviewWindow();
}

namespace {

// The script editor's frame does not resize: the window manager offers no
// maximise, and a request to maximise it leaves its size.
TEST_F(Placement, TheScriptEditorCannotBeMaximised)
{
    doc().OnCmdMsg(cmd::EditScript);
    const auto open = visibleWindows<CScriptEditorDlg>();
    ASSERT_EQ(open.size(), 1u);
    CScriptEditorDlg* editor = open.front();
    settledFrame(editor);
    const QSize size = editor->size();
    EXPECT_FALSE(editor->windowFlags() & Qt::WindowMaximizeButtonHint);
    editor->showMaximized();
    // A granted request would bring a new size well within this time.
    EXPECT_FALSE(QTest::qWaitFor([&] { return editor->size() != size; }, 2000))
        << editor->width() << "x" << editor->height();
    editor->close();
}

} // namespace
