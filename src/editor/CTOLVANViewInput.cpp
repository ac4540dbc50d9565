// The editor view's input: mouse buttons, moves, wheel and keys as the tools
// expect them, panning, mouse-to-laser, the view's timers and its commands.

#include "editor/CTOLVANView.h"

#include "editor/CTool.h"
#include "editor/EditorDocument.h"
#include "editor/ScanningFlags.h"
#include "editor/ToolCursors.h"
#include "engine/halvern.h"
#include "model/EngineFrames.h"
#include "model/Globals.h"
#include "model/ScanningKeys.h"
#include "platform/Profile.h"
#include "platform/Raster.h"

#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>

namespace {

// Command ids served by every view.
enum : int {
    // kFront, kTop and kSide set m_nProjection to 0, 1 and 2 in registerCommands; k3D and kSnap
    // toggle a flag each, and kControlCenter runs OnControlCenter.
    kFront = 32778,
    kTop = 32779,
    kSide = 32780,
    k3D = 32792,
    kSnap = 32793,
    kControlCenter = 32977,
};

// Key codes as the tools compare them; virtualKeyOf maps Qt keys onto these values, and letters
// and digits keep their own codes.
enum : unsigned {
    VK_TAB = 0x09,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_ESCAPE = 0x1B,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_F1 = 0x70,
};

} // namespace

// Turns a Qt key into the code the tools test, or 0 for a key it does not know. keyPressEvent
// holds no key for 0, but still passes 0 on to OnKeyDown and the tool.
unsigned virtualKeyOf(const QKeyEvent* e)
{
    const int k = e->key();
    // Tested first, so that only the keypad's plus and minus become VK_ADD and VK_SUBTRACT; the
    // plus and minus of the main row fall through to the switch and give 0.
    if (e->modifiers() & Qt::KeypadModifier) {
        if (k == Qt::Key_Plus)
            return VK_ADD;
        if (k == Qt::Key_Minus)
            return VK_SUBTRACT;
    }
    // Qt's codes for A to Z and 0 to 9 equal the ASCII capitals and digits, so 'H' and 'O' in
    // OnKeyDown match the letter keys whatever the Shift state.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return unsigned(k);
    // The F keys are consecutive in both schemes: F5 is Key_F1 + 4, giving 0x70 + 4 = 0x74.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK_F1 + unsigned(k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_End: return 0x23;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    default: return 0;
    }
}

// ---- input ----------------------------------------------------------------

unsigned CTOLVANView::mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) const
{
    // The held buttons plus Shift and Control as MK_ bits. Called during a release, Qt's buttons()
    // no longer holds the released button, so mouseReleaseEvent adds it back.
    unsigned flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

bool CTOLVANView::viewportEvent(QEvent* event)
{
    // Mouse and wheel events of the viewport are the view's own.
    return QAbstractScrollArea::viewportEvent(event);
}

// Only the left and right buttons reach the tool. The middle button only sets the pan anchor that
// OnMouseMove measures from, and the focus is taken so that the keys come to this view.
void CTOLVANView::mousePressEvent(QMouseEvent* event)
{
    const int x = int(event->position().x()), y = int(event->position().y());
    const unsigned flags = mouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::MiddleButton) {
        m_ptPanAnchor = QPoint(x, y);
        return;
    }
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    setFocus(Qt::MouseFocusReason);
    m_ptMouse = QPoint(x, y); // the widget keeps the mouse until the release
    // The world position goes into the global g_cursorPoint, which the move and release handlers
    // overwrite in the same way; the tool gets a copy of it.
    ScreenToCursorPoint(x, y, g_cursorPoint);
    if (CTool* t = tool())
        t->OnButtonDown(m_pDoc, this, flags, g_cursorPoint, QPoint(x, y));
}

void CTOLVANView::mouseReleaseEvent(QMouseEvent* event)
{
    const int x = int(event->position().x()), y = int(event->position().y());
    // A release of any other button returns before the tool is called. A middle release does reach
    // OnButtonUp with MK_MBUTTON, although its press never reached the tool.
    unsigned flags = mouseFlags(event->buttons(), event->modifiers());
    switch (event->button()) {
    case Qt::LeftButton: flags |= MK_LBUTTON; break;
    case Qt::RightButton: flags |= MK_RBUTTON; break;
    case Qt::MiddleButton: flags |= MK_MBUTTON; break;
    default: return;
    }
    // A middle release leaves m_ptMouse where the last move put it; wheelEvent zooms about
    // m_ptMouse.
    if (event->button() != Qt::MiddleButton)
        m_ptMouse = QPoint(x, y);
    ScreenToCursorPoint(x, y, g_cursorPoint);
    if (CTool* t = tool())
        t->OnButtonUp(m_pDoc, this, flags, g_cursorPoint, QPoint(x, y));
}

void CTOLVANView::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(mouseFlags(event->buttons(), event->modifiers()), int(event->position().x()),
                int(event->position().y()));
}

// Each move runs the steps in this order: cursor shape, panning, the new cursor point,
// mouse-to-laser, the tool, the crosshair in all views, the status text. Later steps see the
// g_cursorPoint set here.
void CTOLVANView::OnMouseMove(unsigned flags, int x, int y)
{
    updateCursor();
    m_ptMouse = QPoint(x, y);
    // Panning needs exactly the middle button alone: any other button, Shift or Control makes the
    // flags differ and the move is not a pan.
    if (flags == MK_MBUTTON) {
        const int maxX = horizontalScrollBar()->maximum(), maxY = verticalScrollBar()->maximum();
        // With no scroll range on either axis the handler returns here, before the cursor point,
        // the laser and the tool see the move.
        if (maxX == 0 || maxY == 0)
            return;
        // Jumps of about 40 pixels; a range below 40 jumps by the whole range.
        const int stepX = std::max(1, maxX / 40), stepY = std::max(1, maxY / 40);
        QScrollBar* h = horizontalScrollBar();
        QScrollBar* v = verticalScrollBar();
        // A 10-pixel dead zone: the view jumps once the mouse is more than 10 pixels past the
        // anchor, and the anchor then moves to the mouse, so each further 10 pixels gives one more
        // jump. Moving right lowers the scroll value.
        if (x > m_ptPanAnchor.x() + 10) {
            h->setValue(h->value() - maxX / stepX);
            m_ptPanAnchor.setX(x);
        } else if (x < m_ptPanAnchor.x() - 10) {
            h->setValue(h->value() + maxX / stepX);
            m_ptPanAnchor.setX(x);
        }
        if (y > m_ptPanAnchor.y() + 10) {
            v->setValue(v->value() - maxY / stepY);
            m_ptPanAnchor.setY(y);
        } else if (y < m_ptPanAnchor.y() - 10) {
            v->setValue(v->value() + maxY / stepY);
            m_ptPanAnchor.setY(y);
        }
        GetScrollPosition();
        if (m_pDoc)
            m_pDoc->RedrawAllViews();
    }
    ScreenToCursorPoint(x, y, g_cursorPoint);
    if (m_pDoc && m_pDoc->m_bMouseToLaser) {
        const double X = g_cursorPoint.X, Y = g_cursorPoint.Y;
        C3DObject& layer = m_pDoc->CurrentLayer();
        // The beam follows the cursor only strictly inside the unit square, with neither
        // coordinate exactly 0; outside it the laser gets the layer as it stands.
        if (X != 0 && Y != 0 && X < 1 && Y < 1) {
            // A static beam at the cursor: two points sent and taken back at
            // once. Only the points that fit are taken back, so a full
            // picture keeps all of its own.
            const int before = layer.GetPointCount();
            C3DPoint dark;
            dark.Blank = true;
            dark.X = X;
            dark.Y = Y;
            dark.Repeats = 5;
            layer.AppendPoint(dark);
            C3DPoint lit = dark;
            lit.Blank = false;
            lit.SetRGB(g_cursorPoint.R, g_cursorPoint.G, g_cursorPoint.B);
            lit.Repeats = 8;
            layer.AppendPoint(lit);
            m_pDoc->UpdateLaser();
            while (layer.GetPointCount() > before)
                layer.DeletePoint(layer.GetPointCount());
            m_pDoc->InvalidatePreviewWindow();
        } else {
            m_pDoc->InvalidatePreviewWindow();
            m_pDoc->UpdateLaser();
        }
    }
    // The tool sees the move after any pan and laser update, with g_cursorPoint already converted
    // for this position.
    if (CTool* t = tool())
        t->OnMouseMove(m_pDoc, this, flags, g_cursorPoint, QPoint(x, y));
    if (m_pDoc)
        m_pDoc->UpdateCrosshairInViews();
    UpdateStatusText();
}

void CTOLVANView::wheelEvent(QWheelEvent* event)
{
    // The normalized point under the mouse before the zoom. Each wheel event changes both sides by
    // 50 pixels, whatever its size, and the scroll puts that point back under the mouse: with u =
    // 0.3, a new width of 1050 and the mouse at x = 200, the view scrolls to 1050 * 0.3 - 200 =
    // 115.
    double u, v;
    ScreenToNormalized(m_ptMouse.x(), m_ptMouse.y(), u, v);
    const int delta = event->angleDelta().y();
    const int d = delta > 0 ? 50 : -50;
    SetViewSize(m_geo.m_sizeView.width() + d, m_geo.m_sizeView.height() + d);
    const QSize size = m_geo.m_sizeView;
    ScrollTo(truncToPixel(size.width() * u - m_ptMouse.x()),
             truncToPixel(size.height() * v - m_ptMouse.y()));
    Invalidate();
    event->accept();
}

bool CTOLVANView::focusNextPrevChild(bool)
{
    return false; // Tab is a key of the view (the rotation centre)
}

// The key is marked held before OnKeyDown runs, so the held() tests there already see this press.
// The key flags carry the low byte of the native scan code, plus kKeyWasDown on auto-repeat, which
// OnKeyDown uses to take one undo copy per press.
void CTOLVANView::keyPressEvent(QKeyEvent* event)
{
    const unsigned vk = virtualKeyOf(event);
    if (vk)
        m_heldKeys.insert(vk);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const unsigned flags =
        (event->nativeScanCode() & 0xFF) | (event->isAutoRepeat() ? kKeyWasDown : 0u);
    OnKeyDown(vk, unsigned(std::max(1, event->count())), flags, shift, control);
    event->accept();
}

void CTOLVANView::keyReleaseEvent(QKeyEvent* event)
{
    const unsigned vk = virtualKeyOf(event);
    // Auto-repeat releases leave the key held, so a key kept down stays in m_heldKeys for the
    // whole repeat stream; the tool still gets every release.
    if (!event->isAutoRepeat())
        m_heldKeys.remove(vk);
    if (CTool* t = tool())
        t->OnKeyUp(m_pDoc, this, vk, unsigned(std::max(1, event->count())),
                   event->nativeScanCode());
    event->accept();
}

void CTOLVANView::focusOutEvent(QFocusEvent* event)
{
    // Key releases go to the window with the focus: a key let go elsewhere
    // must not stay held here.
    m_heldKeys.clear();
    QAbstractScrollArea::focusOutEvent(event);
}

// The tests use held(), not key: while keypad plus or minus is down, each key event, repeats
// included, steps the segment selection once more. With Tab held, the active points' centre in
// this plane replaces (0.5, 0.5) as the centre of rotation and scaling.
void CTOLVANView::OnKeyDown(unsigned key, unsigned repeat, unsigned keyFlags, bool shift,
                            bool control)
{
    if (!m_pDoc)
        return;
    C3DObject& layer = m_pDoc->CurrentLayer();
    if (held(VK_ADD)) {
        layer.SelectNextSegment();
        m_pDoc->RedrawAllViews();
    }
    if (held(VK_SUBTRACT)) {
        layer.SelectPreviousSegment();
        m_pDoc->RedrawAllViews();
    }
    const bool arrow = key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
    const int plane = m_nProjection;
    double cu = 0.5, cv = 0.5;
    if (held(VK_TAB))
        layer.GetActiveCenter(plane, cu, cv);
    CTool* t = tool();
    // The nudges take an undo copy, so an arrow key can be undone like any
    // edit: one per press, so that holding the key is one step and does not
    // push the rest of the history out of the ring.
    const bool nudgeStarts = arrow && !(keyFlags & kKeyWasDown);
    // The tool is matched by identity with the document's own tool objects. Within one tool block,
    // every key, not only an arrow, redraws and updates the laser.
    if (t == &m_pDoc->m_moveTool) {
        // Control wins over Shift: a Control+Shift arrow moves by 0.001.
        const double step = control ? 0.001 : shift ? 0.01 : 0.1;
        if (nudgeStarts)
            m_pDoc->SaveUndo();
        switch (key) {
        case VK_UP: layer.MoveActive(plane, 0, -step); break;
        case VK_DOWN: layer.MoveActive(plane, 0, step); break;
        case VK_LEFT: layer.MoveActive(plane, -step, 0); break;
        case VK_RIGHT: layer.MoveActive(plane, step, 0); break;
        default: break;
        }
        m_pDoc->RedrawAllViews();
        m_pDoc->UpdateLaser();
    }
    if (t == &m_pDoc->m_rotateTool) {
        // Degrees per press; up and left turn by the positive angle, down and right by the
        // negative one.
        const double angle = shift ? 1 : 5;
        if (nudgeStarts)
            m_pDoc->SaveUndo();
        if (key == VK_UP || key == VK_LEFT)
            layer.RotateActive(plane, angle, cu, cv);
        else if (key == VK_DOWN || key == VK_RIGHT)
            layer.RotateActive(plane, -angle, cu, cv);
        m_pDoc->RedrawAllViews();
        m_pDoc->UpdateLaser();
    }
    if (t == &m_pDoc->m_scaleTool) {
        // Each arrow scales one axis only: up and down scale the second axis, left and right the
        // first, by 10% or, with Shift, by 1%.
        const double up = shift ? 1.01 : 1.1, down = shift ? 0.99 : 0.9;
        if (nudgeStarts)
            m_pDoc->SaveUndo();
        switch (key) {
        case VK_UP: layer.ScaleActivePlane(plane, 1.0, up, cu, cv); break;
        case VK_DOWN: layer.ScaleActivePlane(plane, 1.0, down, cu, cv); break;
        case VK_LEFT: layer.ScaleActivePlane(plane, down, 1.0, cu, cv); break;
        case VK_RIGHT: layer.ScaleActivePlane(plane, up, 1.0, cu, cv); break;
        default: break;
        }
        m_pDoc->RedrawAllViews();
        m_pDoc->UpdateLaser();
    }
    if (control && key == VK_F1)
        m_pDoc->ToggleLaserOutput();
    if (key == 'H') {
        // One byte per layer, taken at the current layer's index, so each layer keeps its own
        // choice of showing blanked points.
        unsigned char& show = m_pDoc->m_bShowBlanked[m_pDoc->m_nCurLayer];
        show = !show;
        m_pDoc->RedrawAllViews();
    }
    if (key == 'O')
        m_pDoc->TogglePreviewWindow();
    if (key == VK_ESCAPE) {
        // Escape ends what the tool was doing and makes the select tool
        // current in full.
        m_pDoc->SetCurrentTool(0);
        m_pDoc->SaveUndo();
        m_pDoc->RedrawAllViews();
        m_pDoc->UpdateLaser();
    }
    // The tool is looked up again because Escape may have changed it above; the tool that is
    // current after this handling gets the key.
    if (CTool* current = tool())
        current->OnKeyDown(m_pDoc, this, key, repeat, keyFlags);
}

// ---- timers and start-up --------------------------------------------------

void CTOLVANView::showEvent(QShowEvent* event)
{
    // The initial update waits for the first show, so that fitting to the pane sees the widget's
    // real size; the flag makes later shows skip it.
    QAbstractScrollArea::showEvent(event);
    if (!m_initialUpdateDone)
        OnInitialUpdate();
}

void CTOLVANView::OnInitialUpdate()
{
    m_initialUpdateDone = true;
    if (m_bFitToPane)
        FitViewSizeToPane();
    else
        applyViewSize(m_geo.m_sizeView.width(), m_geo.m_sizeView.height());
    // Timer 5 fires once, after 100 ms: OnTimer stops it after it may have opened the preview
    // window.
    startTimer(5, 100);
    if (m_pDoc)
        displayflags(g_nTrack, 0, scanningFlagWord(true));
    updateCursor();
}

// The ids run from 0 to 5, the range IsTimerRunning checks; startTimer and stopTimer index
// m_timers without a check, so callers must keep to that range.
void CTOLVANView::startTimer(int id, int ms)
{
    m_timers[id].start(ms);
}

void CTOLVANView::stopTimer(int id)
{
    m_timers[id].stop();
}

bool CTOLVANView::IsTimerRunning(int id) const
{
    return id >= 0 && id < 6 && m_timers[id].isActive();
}

// Timer 1 refreshes the engine's display and the preview every 100 ms. While the test picture
// shows, timer 3 puts its frame back every 250 ms and timer 2 polls the hardware manager every 500
// ms; once the status' low byte is 0, both stop, the layer goes back to the laser and timer 1
// resumes.
void CTOLVANView::OnTimer(int id)
{
    switch (id) {
    case 1:
        displayvisualupdate(g_nTrack);
        if (m_pDoc)
            m_pDoc->InvalidatePreviewWindow();
        break;
    case 2:
        if ((HWManagerGetStatus(1) & 0xFF) == 0) {
            stopTimer(3);
            stopTimer(2);
            if (m_pDoc) {
                m_pDoc->UpdateLaser();
                m_pDoc->InvalidatePreviewWindow();
            }
            startTimer(1, 100);
        }
        break;
    case 3: {
        displayframe(g_nTrack, 0, engineframes::kTestPictureFrame);
        displayflags(g_nTrack, 0, scanningFlagWord(false));
        displayvisualupdate(g_nTrack);
        if (m_pDoc)
            m_pDoc->InvalidatePreviewWindow();
        break;
    }
    case 5:
        // The preview opens at start unless LaserPreview/Mode is below 1; without a stored value
        // it counts as 1.
        if (m_pDoc && Profile::getInt("LaserPreview", "Mode", 1) >= 1 &&
            !m_pDoc->IsPreviewWindowOpen())
            m_pDoc->OpenPreviewWindowAtStart();
        stopTimer(5);
        break;
    default: break;
    }
}

// With the test-picture switch on, timer 1 is left to ShowTestPicture, which starts it only from
// timer 2 once the hardware manager reports status 0.
void CTOLVANView::OnControlCenter()
{
    ShowHWManager(1);
    if (scanningkeys::isSet(scanningkeys::kShowTestPic))
        ShowTestPicture();
    else
        startTimer(1, 100);
}

void CTOLVANView::ShowTestPicture()
{
    const QString path = Profile::getString("Setting", "TestPicture", QString());
    // Without a stored test picture nothing is shown and no timer is started, timer 1 included.
    if (path.isEmpty())
        return;
    stopTimer(1);
    startTimer(2, 500);
    startTimer(3, 250);
    displayloadpic(g_nTrack, QFile::encodeName(path).constData(), engineframes::kTestPictureFrame);
    displayflags(g_nTrack, 0, 0x0600);
    displayframe(g_nTrack, 0, engineframes::kTestPictureFrame);
    displayvisualupdate(g_nTrack);
}

void CTOLVANView::updateCursor()
{
    // Without a document or a current tool the cursor stays as it is. With the crosshair cursor
    // on, the mouse cursor is hidden and only the drawn crosshair marks the point.
    if (!m_pDoc || !m_pDoc->m_pTool)
        return;
    viewport()->setCursor(m_pDoc->m_bCrosshairCursor ? QCursor(Qt::BlankCursor)
                                                     : toolCursor(m_pDoc->m_pTool->m_nCursor));
}

void CTOLVANView::registerCommands()
{
    // Each projection command sets its plane and is checked while that plane is current.
    const std::pair<int, int> projections[] = {{kFront, 0}, {kTop, 1}, {kSide, 2}};
    for (const auto& [id, projection] : projections) {
        OnCommand(id, [this, p = projection] {
            m_nProjection = p;
            Invalidate();
        });
        OnUpdateUI(id, [this, p = projection](CCmdUI& ui) { ui.SetCheck(m_nProjection == p); });
    }
    OnCommand(k3D, [this] {
        m_b3D = !m_b3D;
        if (m_pDoc)
            m_pDoc->RedrawAllViews();
    });
    OnUpdateUI(k3D, [this](CCmdUI& ui) { ui.SetCheck(m_b3D); });
    // Snap changes no drawing, so no repaint follows.
    OnCommand(kSnap, [this] { m_bSnap = !m_bSnap; });
    OnUpdateUI(kSnap, [this](CCmdUI& ui) { ui.SetCheck(m_bSnap); });
    OnCommand(kControlCenter, [this] { OnControlCenter(); });
}
