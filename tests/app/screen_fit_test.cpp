// The first start as a user sees it on the screen the test runs on (a
// laptop's 1366 x 768 and a desktop's 1920 x 1080, under a window manager):
// the views show their whole picture, the main window comes back from
// maximised on the screen, and the preview opens on free space with its
// counts readable.

#include "AppTestSupport.h"

#include "app/CMainFrame.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"
#include "editor/CTOLVANView.h"
#include "laser/CLaserDlg.h"
#include "laser/PreviewGLWidget.h"
#include "platform/PrivateProfile.h"
#include "platform/WindowPlacement.h"
#include "platform/widgets/WindowPosition.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace {

std::string describe(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// Plays a slow window manager: sets the frame that a window is said to have
// (the borders the window manager reports in _NET_FRAME_EXTENTS), as the
// manager itself would, later than the window's size.
class FrameReport {
public:
    FrameReport() : m_display(XOpenDisplay(nullptr)) {}
    ~FrameReport()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    FrameReport(const FrameReport&) = delete;
    FrameReport& operator=(const FrameReport&) = delete;
    bool open() const { return m_display != nullptr; }
    Atom extents() const { return XInternAtom(m_display, "_NET_FRAME_EXTENTS", False); }
    void set(const QWidget& window, const QMargins& m)
    {
        const long extents[4] = {m.left(), m.right(), m.top(), m.bottom()};
        XChangeProperty(m_display, Window(window.winId()), this->extents(), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(extents), 4);
        XSync(m_display, False);
    }
    // What the window is said to have now.
    QMargins get(const QWidget& window) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        QMargins m;
        if (XGetWindowProperty(m_display, Window(window.winId()), extents(), 0, 4, False,
                               XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
            data && format == 32 && count == 4) {
            const auto* e = reinterpret_cast<const long*>(data);
            m = QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
        }
        if (data)
            XFree(data);
        return m;
    }

private:
    Display* m_display;
};

class ScreenFit : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(windowManagerRunning());
    }
    void TearDown() override
    {
        ClosePreviewWindow();
        app.reset();
        AppTest::TearDown();
    }
    // Starts the program as the user does, with whatever the profile holds.
    void startProgram()
    {
        app = std::make_unique<CTOLVANApp>();
        ASSERT_TRUE(app->InitInstance({}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->MainFrame()));
        ASSERT_TRUE(waitUntil([this] { return settled(app->MainFrame()); }));
    }
    CMainFrame* main() const { return app->MainFrame(); }
    QRect screenArea() const { return main()->screen()->availableGeometry(); }

    // On a loaded machine the window manager and the program may take their
    // time: the tests wait for the state they check, with a generous limit.
    static bool waitUntil(const std::function<bool()>& done)
    {
        return QTest::qWaitFor(done, 30000);
    }
    // Framed by the window manager, with no placement pending.
    static bool settled(const QWidget* w)
    {
        return w->isVisible() && WindowPosition::frameGeometry(*w) != w->geometry() &&
               !w->findChild<QObject*>("WindowPosition::FramingWatch");
    }
    static QMargins frameMargins(const QWidget* w)
    {
        const QRect frame = WindowPosition::frameGeometry(*w);
        const QRect client = w->geometry();
        return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                        frame.right() - client.right(), frame.bottom() - client.bottom());
    }
    // The main window as the user restores it from maximised: once the
    // window manager has given it the frame of a normal window again (that
    // comes after the restored size) and the program has brought it onto the
    // screen.
    QRect restoredFrame()
    {
        const QMargins normal = normalWindowFrame();
        main()->showNormal();
        EXPECT_TRUE(waitUntil([&] {
            return !(main()->windowState() & Qt::WindowMaximized) && settled(main()) &&
                   frameMargins(main()) == normal;
        })) << "frame "
            << describe(WindowPosition::frameGeometry(*main())) << " around "
            << describe(main()->geometry());
        onScreen(main());
        return WindowPosition::frameGeometry(*main());
    }
    // Waits until the window's frame lies on the screen (a move of the
    // program's may still be on its way); false when it never does.
    bool onScreen(const QWidget* w) const
    {
        return waitUntil([&] { return screenArea().contains(WindowPosition::frameGeometry(*w)); });
    }
    static QRect squareOnScreen(const CTOLVANView& view)
    {
        const QRect r = view.VisibleSquare();
        return QRect(view.viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    std::unique_ptr<CTOLVANApp> app;
};

} // namespace

TEST_F(ScreenFit, AtTheFirstStartEveryViewShowsItsWholePictureWithoutScrollBars)
{
    startProgram();
    // The views fit their panes once the maximised window has been laid out.
    auto fits = [](const CTOLVANView* view) {
        const QSize pane = view->viewport()->size();
        return view->FitsPane() && !view->horizontalScrollBar()->isVisible() &&
               !view->verticalScrollBar()->isVisible() &&
               view->VisibleSquare() == QRect(QPoint(0, 0), view->GetViewSize()) &&
               view->GetViewSize().width() == std::min(pane.width(), pane.height());
    };
    EXPECT_TRUE(waitUntil([&] {
        const std::array<CTOLVANView*, 4>& panes = main()->Panes();
        return (main()->windowState() & Qt::WindowMaximized) &&
               std::all_of(panes.begin(), panes.end(), fits);
    }));
    ASSERT_TRUE(main()->windowState() & Qt::WindowMaximized);
    for (CTOLVANView* view : main()->Panes()) {
        SCOPED_TRACE(view->objectName().toStdString());
        const QSize pane = view->viewport()->size();
        EXPECT_TRUE(view->FitsPane());
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(view->verticalScrollBar()->isVisible());
        // The whole square shows, and it is as large as the pane allows.
        EXPECT_EQ(view->VisibleSquare(), QRect(QPoint(0, 0), view->GetViewSize()));
        EXPECT_EQ(view->GetViewSize().width(), std::min(pane.width(), pane.height()))
            << pane.width() << "x" << pane.height();
    }
}

TEST_F(ScreenFit, RestoredFromMaximisedAtTheFirstStartTheMainWindowFitsTheScreen)
{
    startProgram();
    const QRect frame = restoredFrame();
    EXPECT_TRUE(screenArea().contains(frame))
        << describe(frame) << " on " << describe(screenArea());
    // Still a window to work in, not a sliver.
    EXPECT_GE(frame.width(), std::min(1000, screenArea().width() - 100));
    EXPECT_GE(frame.height(), std::min(700, screenArea().height() - 100));
}

// A placement stored on a larger screen (the user's desktop) opens on this one.
TEST_F(ScreenFit, APlacementFromALargerScreenIsShrunkOntoThisOne)
{
    const struct {
        const char* what;
        qint32 showCmd;
    } cases[] = {{"normal", WindowPlacement::ShowNormal},
                 {"maximised", WindowPlacement::ShowMaximized}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowPlacement stored;
        stored.showCmd = c.showCmd;
        stored.setNormalRect(QRect(100, 50, 1500, 950));
        ASSERT_TRUE(PrivateProfile::writePlacement("Vextor", "Window", stored));
        startProgram();
        if (c.showCmd == WindowPlacement::ShowNormal)
            onScreen(main());
        const QRect frame = c.showCmd == WindowPlacement::ShowNormal
                                ? WindowPosition::frameGeometry(*main())
                                : restoredFrame();
        const QRect area = screenArea();
        EXPECT_TRUE(area.contains(frame)) << describe(frame) << " on " << describe(area);
        // Where the stored window fits as it is, it stays as it was.
        const QRect client = main()->geometry();
        const QMargins m(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
        if (area.contains(QRect(100, 50, 1500, 950).marginsAdded(m))) {
            EXPECT_EQ(client, QRect(100, 50, 1500, 950)) << describe(client);
        }
        app.reset();
    }
}

TEST_F(ScreenFit, ThePreviewOpensOnFreeSpaceWithItsCountsReadable)
{
    startProgram();
    app->Document()->OpenModelessWindow(EditorDocument::ModelessWindow::Preview);
    ASSERT_NE(g_pLaserDlg, nullptr);
    CLaserDlg* preview = g_pLaserDlg;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    ASSERT_TRUE(waitUntil([&] { return settled(preview); }));
    QMenuBar* bar = main()->menuBar();
    const std::array<CTOLVANView*, 4>& panes = main()->Panes();
    const QWidget* parts[] = {main()->MainToolBar(), main()->ToolsBar(), main()->PalettePanel()};
    auto covers = [](const QWidget* part, const QRect& frame) {
        return QRect(part->mapToGlobal(QPoint(0, 0)), part->size()).intersects(frame);
    };
    // A move of the window manager's may still be on its way.
    EXPECT_TRUE(waitUntil([&] {
        const QRect frame = WindowPosition::frameGeometry(*preview);
        return screenArea().contains(frame) &&
               frame.top() >= bar->mapToGlobal(QPoint(0, bar->height())).y() &&
               std::none_of(std::begin(parts), std::end(parts),
                            [&](const QWidget* part) { return covers(part, frame); }) &&
               !squareOnScreen(*panes[0]).intersects(frame);
    }));
    const QRect frame = WindowPosition::frameGeometry(*preview);
    EXPECT_TRUE(screenArea().contains(frame)) << describe(frame);
    EXPECT_GE(frame.top(), bar->mapToGlobal(QPoint(0, bar->height())).y());

    // Never over the tool bars, the palette or the first view's picture;
    // where the screen has room beside them (1920 x 1080 has about 400
    // pixels beside the first view), over no view's picture at all.
    for (const QWidget* part : parts)
        EXPECT_FALSE(covers(part, frame))
            << part->objectName().toStdString() << " under " << describe(frame);
    EXPECT_FALSE(squareOnScreen(*panes[0]).intersects(frame)) << describe(frame);
    if (screenArea().width() >= 1920) {
        for (const CTOLVANView* view : panes)
            EXPECT_FALSE(squareOnScreen(*view).intersects(frame))
                << describe(squareOnScreen(*view)) << " under " << describe(frame);
    }

    // The counts at the window's default size: letters tall enough that no
    // stroke falls between two rows of pixels, below the view's top edge.
    PreviewGLWidget* view = preview->glWidget();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return preview->m_hGLRC != nullptr; }));
    preview->m_bShowInfos = 1;
    const QImage image = view->grabFramebuffer();
    auto orange = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qRed(p) > 120 && qGreen(p) > 60 && qGreen(p) < qRed(p) && qBlue(p) < 40;
    };
    std::optional<int> top, bottom;
    // The first line: the rows with ink from the top down to the first gap.
    for (int y = 0; y < image.height() / 3; ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() / 2 && !ink; ++x)
            ink = orange(x, y);
        if (ink && !top)
            top = y;
        if (ink)
            bottom = y;
        if (!ink && top)
            break;
    }
    ASSERT_TRUE(top.has_value()) << "no counts drawn";
    EXPECT_GT(*top, 0);
    EXPECT_GE(*bottom - *top + 1, 9) << "letters " << *bottom - *top + 1 << " pixels tall";
}

// The size the user gave the window comes back each time the window is
// restored from maximised: a window that fits the screen is not fitted.
TEST_F(ScreenFit, RestoredFromMaximisedTheMainWindowGetsBackItsSize)
{
    startProgram();
    restoredFrame();
    const QSize size = screenArea().width() >= 1920 ? QSize(1000, 700) : QSize(1000, 600);
    main()->resize(size);
    ASSERT_TRUE(waitUntil([&] { return main()->size() == size && settled(main()); }));
    for (int cycle = 1; cycle <= 20; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        main()->showMaximized();
        ASSERT_TRUE(waitUntil([&] {
            return (main()->windowState() & Qt::WindowMaximized) && settled(main()) &&
                   main()->width() > size.width();
        }));
        restoredFrame();
        EXPECT_EQ(main()->size(), size) << describe(main()->geometry());
    }
}

// On a busy machine the window manager restoring a maximised window gives it
// the borders of a normal window long after its size; the window is fitted
// onto the screen again once they come. Played here by keeping the
// borders of the maximised window reported until the program has fitted the
// restored window to them: its normal size, taller than the screen, fits
// under them but not under the normal ones.
TEST_F(ScreenFit, RestoredWithTheNormalBordersLateTheMainWindowStillFitsTheScreen)
{
    FrameReport report;
    ASSERT_TRUE(report.open());
    startProgram();
    ASSERT_TRUE(waitUntil([&] { return main()->windowState() & Qt::WindowMaximized; }));
    const QMargins maximised = frameMargins(main());
    const QMargins normal = normalWindowFrame();
    ASSERT_NE(maximised, normal) << "the window manager frames both states alike";
    const QRect area = screenArea();
    const QSize maximisedSize = main()->size();
    // A normal size larger than the screen, as one from a larger screen: the
    // program has to fit the restored window under the borders it sees.
    main()->showNormal();
    ASSERT_TRUE(waitUntil(
        [&] { return !(main()->windowState() & Qt::WindowMaximized) && settled(main()); }));
    const QSize large(area.width() - 200, area.height() + 100);
    main()->resize(large);
    ASSERT_TRUE(waitUntil([&] { return main()->size() == large; }));
    main()->showMaximized();
    ASSERT_TRUE(waitUntil([&] {
        return (main()->windowState() & Qt::WindowMaximized) && settled(main()) &&
               main()->size() == maximisedSize;
    }));

    // The window manager's own report of the new borders is kept from the
    // program, and put back to the old ones, while they are held.
    struct LateBorders : QObject, QAbstractNativeEventFilter {
        std::function<void()> hold;
        xcb_window_t window = 0;
        xcb_atom_t extents = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (hold && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
                hold();
            return false;
        }
        bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
        {
            if (!hold || type != "xcb_generic_event_t")
                return false;
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
            if (change->window != window || change->atom != extents)
                return false;
            hold();
            return true;
        }
    } late;
    late.window = xcb_window_t(main()->winId());
    late.extents = xcb_atom_t(report.extents());
    QCoreApplication::instance()->installNativeEventFilter(&late);
    late.hold = [&] {
        if (!(main()->windowState() & Qt::WindowMaximized) && report.get(*main()) != maximised)
            report.set(*main(), maximised);
    };
    main()->installEventFilter(&late);
    main()->showNormal();
    ASSERT_TRUE(waitUntil([&] {
        return main()->size() != maximisedSize && frameMargins(main()) == maximised &&
               area.contains(main()->geometry().marginsAdded(maximised));
    })) << describe(main()->geometry());
    late.hold = nullptr;
    QCoreApplication::instance()->removeNativeEventFilter(&late);
    report.set(*main(), normal);
    const QRect frame = restoredFrame();
    EXPECT_TRUE(area.contains(frame)) << describe(frame) << " on " << describe(area);
}
