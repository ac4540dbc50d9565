// The preview window without OpenGL (offscreen platform): placement, camera
// control with the mouse and the wheel, the overlay timer, keys, menu and
// closing. Drawing is tested in preview_render_test.

#include "TestSupport.h"

#include "engine/halvern.h"
#include "engine/halvern_trace.h"
#include "laser/CLaserDlg.h"
#include "model/Globals.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resets the engine and selects track 1 before each case, so camera choice starts from
        // camera 1.
        halvern_reset_for_tests();
        g_nTrack = 1;
        // Records each message and answers Ok, which lets a case check that no dialog appeared.
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages.push_back(r.text);
            return MessageAnswer::Ok;
        });
    }
    void TearDown() override
    {
        // Closes any open preview and then runs the deferred deletes, so the window object is gone
        // before the hooks are cleared and the next case starts.
        ClosePreviewWindow();
        flushDeletes();
        g_togglePreviewWindow = nullptr;
        g_editOpenGLSetting = nullptr;
        MessageBox::setResponder({});
    }

    CLaserDlg* open()
    {
        // Sets the client rectangle to 200 × 100 so mouse coordinates map to fixed fractions
        // whatever size the window really has.
        g_pLaserDlg = new CLaserDlg(false);
        g_pLaserDlg->m_rcClient = QRect(0, 0, 200, 100);
        return g_pLaserDlg;
    }
    static void flushDeletes()
    {
        // Runs pending deleteLater requests, which the window's closing relies on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QAction* action(CLaserDlg* dlg, int id)
    {
        // Searches recursively through submenus for the action whose data equals id. std::function
        // is needed because the lambda calls itself.
        std::function<QAction*(const QList<QAction*>&)> find = [&](const QList<QAction*>& list) {
            for (QAction* a : list) {
                if (a->data().toInt() == id)
                    return a;
                if (a->menu())
                    if (QAction* found = find(a->menu()->actions()))
                        return found;
            }
            // The cast gives both return statements the same type, QAction*.
            return static_cast<QAction*>(nullptr);
        };
        return find(dlg->menuBar()->actions());
    }
    static QSize screen() { return QGuiApplication::primaryScreen()->geometry().size(); }
    // The width the window opens with by default.
    static int defaultWidth(CLaserDlg* dlg)
    {
        // The default width is at least 300 and otherwise the menu bar's preferred width.
        return std::max(300, dlg->menuBar()->sizeHint().width());
    }

    QStringList messages;
};

// ---- Placement ------------------------------------------------------------

TEST_F(PreviewWindowTest, StoredPlacementIsTakenOnlyWhenItFitsTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint home = area.topLeft() + QPoint(24, 24); // the default place
    const int monitors = int(QGuiApplication::screens().size());
    const struct {
        int x, y, cx, cy, monCount;
        QRect placed;
    } cases[] = {
        {40, 30, 420, 310, monitors, {40, 30, 420, 310}},
        // Sticking out: moved onto the screen.
        {area.right() - 10, 30, 200, 150, monitors, {area.right() + 1 - 200, 30, 200, 150}},
        {40, -5, 420, 310, monitors, {40, area.top(), 420, 310}},
        // Off the screen: the default place.
        {area.right() + 9, 30, 420, 310, monitors, {home, QSize(420, 310)}},
        {40, area.bottom() + 20, 420, 310, monitors, {home, QSize(420, 310)}},
        // Another set of monitors or a size no screen holds: the defaults.
        {40, 30, 420, 310, monitors + 1, {home, QSize(300, 300)}},
        {40, 30, 0, 310, monitors, {home, QSize(300, 300)}},
        {40, 30, 420, 2000000000, monitors, {home, QSize(300, 300)}},
    };
    for (const auto& c : cases) {
        Profile::writeInt("LaserDlg", "x", c.x);
        Profile::writeInt("LaserDlg", "y", c.y);
        Profile::writeInt("LaserDlg", "cx", c.cx);
        Profile::writeInt("LaserDlg", "cy", c.cy);
        Profile::writeInt("LaserDlg", "MonCount", c.monCount);
        CLaserDlg* dlg = open();
        // The default width is the whole menu bar's, at least 300.
        const QRect placed = c.placed.width() == 300
                                 ? QRect(c.placed.topLeft(), QSize(defaultWidth(dlg), 300))
                                 : c.placed;
        EXPECT_EQ(QRect(dlg->pos(), dlg->size()), placed) << c.x << "," << c.y;
        // Opening records the current screen count.
        EXPECT_EQ(g_nMonitorCount, monitors);
        // DestroyWindow writes the placement back, and the following checks read exactly what was
        // written.
        dlg->DestroyWindow();
        flushDeletes();
        // What it writes back places it the same way again.
        EXPECT_EQ(Profile::getInt("LaserDlg", "x", -99), placed.x());
        EXPECT_EQ(Profile::getInt("LaserDlg", "y", -99), placed.y());
        EXPECT_EQ(Profile::getInt("LaserDlg", "cx", -99), placed.width());
        EXPECT_EQ(Profile::getInt("LaserDlg", "cy", -99), placed.height());
        EXPECT_EQ(Profile::getInt("LaserDlg", "MonCount", -99), monitors);
    }
}

TEST_F(PreviewWindowTest, FirstStartOpensAtTheDefaultPlaceWithDefaults)
{
    Profile::writeString("Preview1", "X", "0.9"); // loaded, then reset before any frame
    CLaserDlg* dlg = open();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(QRect(dlg->pos(), dlg->size()),
              QRect(area.topLeft() + QPoint(24, 24), QSize(defaultWidth(dlg), 300)));
    // At that width the menu bar shows all its menus; "View" has a mnemonic.
    EXPECT_GE(dlg->width(), 300);
    EXPECT_GE(dlg->menuBar()->width(), dlg->menuBar()->sizeHint().width());
    EXPECT_EQ(dlg->menuBar()->actions().value(0)->text(), "&View");
    EXPECT_EQ(dlg->windowTitle(), "Preview");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isModal());
    // Defaults: infos are shown, the overlay is off, the depth is 4 and camera 1 is current.
    EXPECT_EQ(dlg->m_bShowInfos, 1);
    EXPECT_EQ(dlg->m_bOverlay, 0);
    EXPECT_EQ(dlg->m_nDepth, 4);
    EXPECT_EQ(dlg->m_nCurrentCamera, 1);
    EXPECT_EQ(dlg->m_cameras[1].X, 0.5);
    EXPECT_EQ(dlg->m_setting.m_strName, "Default");
}

// ---- Mouse ----------------------------------------------------------------

TEST_F(PreviewWindowTest, ButtonsPickOnlyTheCameraThatTheFrameDraws)
{
    CLaserDlg* dlg = open();
    // Camera 5 at X 0.75 stands exactly under client point (150, 50) of the 200 × 100 rectangle.
    // Camera 1 is moved to the corner (0, 1).
    dlg->m_cameras[5].X = 0.75;
    dlg->m_cameras[1].X = 0.0;
    dlg->m_cameras[1].Y = 1.0;
    // Right on camera 5, which the frame of track 1 does not draw.
    dlg->OnLButtonDown({150, 50});
    EXPECT_EQ(dlg->m_nCurrentCamera, 1);
    g_nTrack = 5;
    // With track 5 current, the right button picks camera 5.
    dlg->OnRButtonDown({10, 90});
    EXPECT_EQ(dlg->m_nCurrentCamera, 5);
    // A track beyond the eight cameras leaves the current one.
    g_nTrack = 12;
    // Track 12 has no camera among the eight a frame can draw, so camera 5 stays current.
    dlg->OnLButtonDown({0, 100});
    EXPECT_EQ(dlg->m_nCurrentCamera, 5);
}

TEST_F(PreviewWindowTest, DragsMoveTheCurrentCameraOnlyWithOneButtonAlone)
{
    CLaserDlg* dlg = open();
    dlg->m_cameras[3].X = 0.9;
    dlg->m_cameras[3].Y = 0.1;
    g_nTrack = 3;
    // (180, 10) maps to (0.9, 0.1), where camera 3 stands, and track 3 draws it.
    dlg->OnRButtonDown({180, 10});
    ASSERT_EQ(dlg->m_nCurrentCamera, 3);

    // A right drag sets X and Y to the unit position: 50/200 = 0.25 and 75/100 = 0.75. The signed
    // position 2u − 1 gives a drag of (−0.5, 0.5).
    dlg->OnMouseMove({50, 75}, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(dlg->m_cameras[3].X, 0.25);
    EXPECT_EQ(dlg->m_cameras[3].Y, 0.75);
    EXPECT_EQ(dlg->m_setting.m_dDragX, -0.5);
    EXPECT_EQ(dlg->m_setting.m_dDragY, 0.5);
    // Only the current camera moves.
    EXPECT_EQ(dlg->m_cameras[1].X, 0.5);

    // Held beyond the edge while captured: taken as it is.
    dlg->OnMouseMove({-20, 150}, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(dlg->m_cameras[3].X, -0.1);
    EXPECT_EQ(dlg->m_cameras[3].Y, 1.5);

    // Ctrl, Shift, both buttons together or no button block a drag, so neither X nor ToX changes.
    for (auto [buttons, mods] :
         {std::pair{Qt::MouseButtons(Qt::RightButton), Qt::KeyboardModifiers(Qt::ControlModifier)},
          {Qt::RightButton, Qt::ShiftModifier},
          {Qt::RightButton | Qt::LeftButton, Qt::NoModifier},
          {Qt::NoButton, Qt::NoModifier},
          {Qt::LeftButton, Qt::ControlModifier}}) {
        dlg->OnMouseMove({100, 50}, buttons, mods);
        EXPECT_EQ(dlg->m_cameras[3].X, -0.1);
        EXPECT_EQ(dlg->m_cameras[3].ToX, 0.5);
    }
    // Alt is not among the key states that block a drag.
    dlg->OnMouseMove({40, 20}, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(dlg->m_cameras[3].ToX, 0.2);
    EXPECT_EQ(dlg->m_cameras[3].ToY, 0.2);
    EXPECT_EQ(dlg->m_cameras[3].X, -0.1);
}

TEST_F(PreviewWindowTest, ZeroSizeClientMapsEveryPointToZero)
{
    CLaserDlg* dlg = open();
    // An empty rectangle maps every point to zero instead of dividing by a zero size.
    dlg->m_rcClient = QRect(0, 0, 0, 0);
    EXPECT_EQ(dlg->ClientToUnit({10, 10}), QPointF(0, 0));
    EXPECT_EQ(dlg->ClientToSigned({10, 10}), QPointF(0, 0));
    // Width 40 with height 0: x maps to 10/40 = 0.25, or −0.5 signed, while y stays 0.
    dlg->m_rcClient = QRect(0, 0, 40, 0);
    EXPECT_EQ(dlg->ClientToUnit({10, 10}), QPointF(0.25, 0));
    EXPECT_EQ(dlg->ClientToSigned({10, 10}), QPointF(-0.5, 0));
    dlg->OnRButtonDown({10, 10});
    // The drag sets X = 30/40 = 0.75, and Y is 0 because the height is zero.
    dlg->OnMouseMove({30, 7}, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(dlg->m_cameras[1].X, 0.75);
    EXPECT_EQ(dlg->m_cameras[1].Y, 0.0);
}

TEST_F(PreviewWindowTest, OverlayLastsTwoSecondsAfterTheRightButtonAndTheWheel)
{
    CLaserDlg* dlg = open();
    // With the overlay off the wheel changes nothing.
    dlg->OnMouseWheel(120); // overlay off: nothing
    EXPECT_EQ(dlg->m_cameras[1].Z, 0.0);
    EXPECT_FALSE(dlg->overlayTimerActive());

    // Pressing the right button turns on the overlay and the scanner numbers. The timer stays off
    // while the button is held.
    dlg->OnRButtonDown({100, 50});
    EXPECT_EQ(dlg->m_bOverlay, 1);
    EXPECT_EQ(dlg->m_bScannerNumbers, 1);
    EXPECT_FALSE(dlg->overlayTimerActive());
    // Releasing the button starts the timer, and a new press stops it again.
    dlg->OnRButtonUp({100, 50});
    EXPECT_TRUE(dlg->overlayTimerActive());
    dlg->OnRButtonDown({100, 50}); // pressed again: the timer waits
    EXPECT_FALSE(dlg->overlayTimerActive());
    dlg->OnRButtonUp({100, 50});

    // Eight steps up end just below 0.8, so a ninth is still taken.
    for (int i = 0; i < 8; ++i)
        dlg->OnMouseWheel(120);
    EXPECT_NEAR(dlg->m_cameras[1].Z, 0.8, 1e-9);
    EXPECT_LT(dlg->m_cameras[1].Z, 0.8);
    dlg->OnMouseWheel(120);
    EXPECT_NEAR(dlg->m_cameras[1].Z, 0.9, 1e-9);
    // A tenth step from about 0.9 is refused, so Z stays at 0.9.
    dlg->OnMouseWheel(120);
    EXPECT_NEAR(dlg->m_cameras[1].Z, 0.9, 1e-9);
    // Wheel steps leave the running timer active.
    EXPECT_TRUE(dlg->overlayTimerActive());
    for (int i = 0; i < 30; ++i)
        dlg->OnMouseWheel(-120);
    // Thirty steps down stop at the same kind of overshoot below −0.8.
    EXPECT_NEAR(dlg->m_cameras[1].Z, -0.8, 0.11);
    EXPECT_LE(dlg->m_cameras[1].Z, -0.8);
    // On a bound itself no step goes further out, and one goes back in.
    for (const double bound : {0.8, -0.8}) {
        dlg->m_cameras[1].Z = bound;
        dlg->OnMouseWheel(bound > 0 ? 120 : -120);
        EXPECT_EQ(dlg->m_cameras[1].Z, bound);
        dlg->OnMouseWheel(bound > 0 ? -120 : 120);
        EXPECT_NEAR(dlg->m_cameras[1].Z, bound > 0 ? 0.7 : -0.7, 1e-9);
    }

    // Calling OnTimer with kOverlayTimer directly ends the overlay and stops the timer, as the
    // real timeout would.
    dlg->OnTimer(CLaserDlg::kOverlayTimer);
    EXPECT_EQ(dlg->m_bOverlay, 0);
    EXPECT_EQ(dlg->m_bScannerNumbers, 0);
    EXPECT_FALSE(dlg->overlayTimerActive());
    const double z = dlg->m_cameras[1].Z;
    // Once the overlay is off, the wheel is ignored again.
    dlg->OnMouseWheel(120);
    EXPECT_EQ(dlg->m_cameras[1].Z, z);

    // The real timer ends the overlay by itself.
    dlg->OnRButtonDown({100, 50});
    dlg->OnRButtonUp({100, 50});
    // The wait allows up to 4000 ms for an overlay that lasts two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->m_bOverlay == 0; }, 4000));
}

// ---- Keys and closing -------------------------------------------------------

TEST_F(PreviewWindowTest, ArrowsChangeTheBeamDepthWithoutBound)
{
    CLaserDlg* dlg = open();
    // Five presses of Down take the depth from 4 to −1 with no lower bound.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(dlg, Qt::Key_Down);
    EXPECT_EQ(dlg->m_nDepth, -1);
    QTest::keyClick(dlg, Qt::Key_Up);
    EXPECT_EQ(dlg->m_nDepth, 0);
    // Arrow keys never close the window.
    ASSERT_EQ(g_pLaserDlg, dlg);
}

TEST_F(PreviewWindowTest, EnterClosesAndKeepsTheStartModeEscapeAndCloseBoxClearIt)
{
    // Each entry pairs a way of closing the window with the LaserPreview Mode that closing must
    // leave in the profile.
    const struct {
        std::function<void(CLaserDlg*)> close;
        int mode;
    } cases[] = {
        {[](CLaserDlg* d) { QTest::keyClick(d, Qt::Key_Return); }, 1},
        {[](CLaserDlg* d) { QTest::keyClick(d, Qt::Key_Escape); }, 0},
        {[](CLaserDlg* d) { d->close(); }, 0},
        {[](CLaserDlg* d) { d->DestroyWindow(); }, 1},
    };
    for (const auto& c : cases) {
        Profile::writeInt("LaserPreview", "Mode", 1);
        // The QPointer becomes null once the deferred delete runs, which shows that the window
        // object was actually destroyed.
        QPointer<CLaserDlg> dlg = open();
        c.close(dlg);
        // g_pLaserDlg is cleared at once, while deletion of the object waits for the event loop.
        EXPECT_EQ(g_pLaserDlg, nullptr);
        EXPECT_FALSE(dlg->isVisible());
        flushDeletes();
        EXPECT_TRUE(dlg.isNull());
        EXPECT_EQ(Profile::getInt("LaserPreview", "Mode", -1), c.mode);
    }
}

TEST_F(PreviewWindowTest, KeyOCallsTheDocumentsToggle)
{
    int calls = 0;
    // The hook stands in for the document's toggle: it clears the mode and closes the window.
    g_togglePreviewWindow = [&calls] {
        ++calls;
        Profile::writeInt("LaserPreview", "Mode", 0);
        ClosePreviewWindow();
    };
    Profile::writeInt("LaserPreview", "Mode", 1);
    CLaserDlg* dlg = open();
    QTest::keyClick(dlg, Qt::Key_O);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(g_pLaserDlg, nullptr);
    flushDeletes();

    // Without the document's hook the window closes itself the same way.
    g_togglePreviewWindow = nullptr;
    Profile::writeInt("LaserPreview", "Mode", 1);
    // With no hook, the O key writes Mode 0 and closes the window itself.
    QTest::keyClick(open(), Qt::Key_O);
    EXPECT_EQ(g_pLaserDlg, nullptr);
    EXPECT_EQ(Profile::getInt("LaserPreview", "Mode", -1), 0);
}

TEST_F(PreviewWindowTest, ClosingSavesAllSixteenCameras)
{
    CLaserDlg* dlg = open();
    dlg->m_cameras[7].X = 0.125;
    dlg->m_cameras[7].Z = 0.5;
    dlg->m_cameras[15].AngY = 12;
    // DestroyWindow saves all 16 sections with six keys each, and Z is never stored.
    dlg->DestroyWindow();
    for (int i = 0; i < 16; ++i)
        for (const char* key : {"X", "Y", "ToX", "ToY", "AngX", "AngY"})
            EXPECT_NE(Profile::getString(PreviewSectionName(i), key, "none"), "none") << i << key;
    EXPECT_EQ(Profile::getString("Preview7", "X", ""), "0.125");
    EXPECT_EQ(Profile::getString("Preview15", "AngY", ""), "12");
    EXPECT_EQ(Profile::getString("Preview7", "Z", "none"), "none");

    // The next window loads them, then starts from the defaults all the same.
    CLaserDlg* again = open();
    EXPECT_EQ(again->m_cameras[7].X, 0.5);
}

TEST_F(PreviewWindowTest, OneWindowAtATime)
{
    // A second call to OpenPreviewWindow returns the window that is already open.
    CLaserDlg* first = OpenPreviewWindow();
    EXPECT_EQ(g_pLaserDlg, first);
    EXPECT_EQ(OpenPreviewWindow(), first);
    ClosePreviewWindow();
    EXPECT_EQ(g_pLaserDlg, nullptr);
    ClosePreviewWindow(); // nothing open: nothing happens
    // The first window is deleted before a new one opens.
    flushDeletes();
    CLaserDlg* second = OpenPreviewWindow();
    EXPECT_EQ(g_pLaserDlg, second);
}

// Where the display offers no OpenGL (this platform), the preview opens with
// a message in place of the drawing, and painting it again and again is safe.
TEST_F(PreviewWindowTest, WithoutOpenGLThePreviewSaysSoInsteadOfFailing)
{
    QWidget owner;
    owner.show();
    CLaserDlg* dlg = OpenPreviewWindow(&owner, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    for (int k = 0; k < 5; ++k) {
        dlg->Redraw();
        dlg->repaint();
        QTest::qWait(20);
    }
    // No QOpenGLWidget child is created. A visible label named "PreviewUnavailable" mentions
    // OpenGL instead, and no message box appears.
    EXPECT_TRUE(dlg->findChildren<QOpenGLWidget*>().isEmpty());
    auto* note = dlg->findChild<QLabel*>(QStringLiteral("PreviewUnavailable"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QStringLiteral("OpenGL"))) << note->text().toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// ---- Menu -----------------------------------------------------------------

TEST_F(PreviewWindowTest, ShowInfosTogglesStoresAndShowsItsState)
{
    Profile::writeInt("LaserDlg", "Bool_Show_Infos", 0);
    CLaserDlg* dlg = open();
    // Id 32985 is the Show Infos item. Its check mark starts from the stored 0.
    QAction* item = action(dlg, 32985);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Show Infos");
    EXPECT_EQ(dlg->m_bShowInfos, 0);
    EXPECT_FALSE(item->isChecked());
    // Triggering the item toggles the member, the check mark and the profile key together.
    item->trigger();
    EXPECT_EQ(dlg->m_bShowInfos, 1);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(Profile::getInt("LaserDlg", "Bool_Show_Infos", -1), 1);
    dlg->DestroyWindow();
    flushDeletes();

    // Opened with it on, the mark shows it from the start.
    dlg = open();
    // A window opened after the value 1 was stored shows the mark at once. Triggering it again
    // stores 0.
    EXPECT_TRUE(action(dlg, 32985)->isChecked());
    action(dlg, 32985)->trigger();
    EXPECT_EQ(Profile::getInt("LaserDlg", "Bool_Show_Infos", -1), 0);
}

TEST_F(PreviewWindowTest, ResetPositionBringsEveryCameraBack)
{
    CLaserDlg* dlg = open();
    // Every camera is moved, angle included, before the reset.
    for (PreviewCamera& c : dlg->m_cameras)
        c.X = c.Y = c.ToX = c.Z = c.AngX = 0.1;
    // Id 33209 returns each of the 16 cameras to its SetDefaults values.
    action(dlg, 33209)->trigger();
    for (const PreviewCamera& c : dlg->m_cameras) {
        EXPECT_EQ(c.X, 0.5);
        EXPECT_EQ(c.Z, 0.0);
        EXPECT_EQ(c.AngX, 180.0);
    }
}

TEST_F(PreviewWindowTest, ScannerItemsSwitchOneScannersFlags)
{
    CLaserDlg* dlg = open();
    // The k-th entry in each array is scanner k + 1's item, labelled "&1" to "&8".
    const int beamIds[] = {32825, 32826, 32827, 32828, 32927, 32928, 33082, 33084};
    const int graphicIds[] = {32951, 32952, 32953, 32954, 32955, 32956, 33086, 33089};
    const int previewIds[] = {32801, 32802, 32803, 32804, 32925, 32926, 33080, 33081};
    for (int k = 0; k < 8; ++k) {
        for (int id : {beamIds[k], graphicIds[k], previewIds[k]}) {
            ASSERT_NE(action(dlg, id), nullptr) << id;
            EXPECT_EQ(action(dlg, id)->text(), QStringLiteral("&%1").arg(k + 1));
        }
    }
    // Tracing is enabled so the engine call made by the menu can be matched.
    halvern_trace_enable(true);
    // Only scanner 5's beam flag is switched off. All graphic flags stay on.
    action(dlg, beamIds[4])->trigger();
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(displaygetbeamshowflag(n), n != 5) << n;
        EXPECT_TRUE(displaygetgraficflag(n)) << n;
    }
    EXPECT_THAT(halvernTraceLines(), ::testing::Contains("displaysetbeamshowflag(5, 0)"));
    // graphicIds[7] belongs to scanner 8 and leaves scanner 7 alone.
    action(dlg, graphicIds[7])->trigger();
    EXPECT_FALSE(displaygetgraficflag(8));
    EXPECT_TRUE(displaygetgraficflag(7));

    // The marks follow the engine when the menu opens.
    displaysetbeamshowflag(2, false);
    for (QAction* a : dlg->menuBar()->actions())
        if (a->menu() && a->text() == "&Scanner")
            emit a->menu()->aboutToShow();
    EXPECT_FALSE(action(dlg, beamIds[1])->isChecked());
    EXPECT_FALSE(action(dlg, beamIds[4])->isChecked());
    EXPECT_TRUE(action(dlg, beamIds[0])->isChecked());
    EXPECT_FALSE(action(dlg, graphicIds[7])->isChecked());

    // "Preview scanner number" chooses the scanner shown, whose camera the
    // mouse acts on; later clicks keep it.
    EXPECT_TRUE(action(dlg, previewIds[0])->isChecked()); // the current track
    // Choosing scanner 7 makes camera 7 current and shown without changing g_nTrack.
    action(dlg, previewIds[6])->trigger();
    EXPECT_EQ(dlg->m_nCurrentCamera, 7);
    EXPECT_EQ(dlg->ShownScanner(), 7);
    EXPECT_TRUE(action(dlg, previewIds[6])->isChecked());
    EXPECT_FALSE(action(dlg, previewIds[0])->isChecked());
    EXPECT_EQ(g_nTrack, 1);
    // Every camera stands at the centre by default, so these clicks cannot move the choice away
    // from camera 7.
    dlg->OnLButtonDown({100, 50}); // where all cameras stand
    dlg->OnRButtonDown({100, 50});
    EXPECT_EQ(dlg->m_nCurrentCamera, 7);
}

TEST_F(PreviewWindowTest, EditOpenGLSettingRunsTheDialogHook)
{
    CLaserDlg* dlg = open();
    // With no g_editOpenGLSetting hook set when the window opens, the item is disabled. The window
    // is reopened after the hook is set.
    EXPECT_FALSE(action(dlg, 32966)->isEnabled());
    EXPECT_EQ(action(dlg, 32966)->text(), "Edit &OpenGL setting...");
    dlg->DestroyWindow();
    flushDeletes();

    OpenGLSetting* edited = nullptr;
    g_editOpenGLSetting = [&edited](OpenGLSetting& s, QWidget*) {
        edited = &s;
        s.m_dPointSize = 5;
    };
    dlg = open();
    ASSERT_TRUE(action(dlg, 32966)->isEnabled());
    action(dlg, 32966)->trigger();
    // The hook receives the window's own m_setting, so its edits take effect directly.
    EXPECT_EQ(edited, &dlg->m_setting);
    EXPECT_EQ(dlg->m_setting.m_dPointSize, 5);
}

TEST_F(PreviewWindowTest, ScreenshotGoesToTheClipboard)
{
    CLaserDlg* dlg = open();
    // Clearing the clipboard first ensures that the image found afterwards comes from the
    // screenshot.
    QGuiApplication::clipboard()->clear();
    QAction* item = action(dlg, 33205);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "S&creenshot");
    item->trigger();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    // The screenshot shows exactly one confirmation message.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Saved bitmap to windows clipboard!\nNow you can use any image editor "
                           "to insert bitmap from clipboard...");
}

} // namespace
