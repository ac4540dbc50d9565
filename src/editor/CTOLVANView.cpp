#include "editor/CTOLVANView.h"

#include "editor/CTool.h"
#include "editor/EditorDocument.h"
#include "editor/ScanningFlags.h"
#include "editor/ToolCursors.h"
#include "engine/halvern.h"
#include "model/Globals.h"
#include "platform/Profile.h"
#include "platform/Raster.h"

#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

namespace {

// Command ids served by every view.
enum : int {
    kFront = 32778,
    kTop = 32779,
    kSide = 32780,
    k3D = 32792,
    kSnap = 32793,
    kControlCenter = 32977,
};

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

constexpr QRgb kOutside = qRgb(116, 116, 116);
constexpr QRgb kBorder = qRgb(200, 200, 200);
constexpr QRgb kOtherLayer = qRgb(192, 192, 192);
constexpr QRgb kBlanked = qRgb(127, 127, 127);
constexpr QRgb kCrosshair = qRgb(0, 0, 255);

QRgb fromColorRef(std::uint32_t c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The current-point marker: four arrows pointing at the centre of a 32 x 32 cell.
const QImage& currentPointMarker()
{
    static const QImage marker = [] {
        QImage img(32, 32, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 0));
        const QPoint c(15, 15);
        const QPolygon arrow({QPoint(0, -4), QPoint(-3, -9), QPoint(3, -9)});
        for (int k = 0; k < 4; ++k) {
            QTransform t;
            t.translate(c.x(), c.y());
            t.rotate(90 * k);
            p.drawPolygon(t.map(arrow));
            p.drawRect(t.mapRect(QRect(-1, -14, 2, 5)));
        }
        return img;
    }();
    return marker;
}

} // namespace

QString gcvt5(double value)
{
    QString s = QString::number(value, 'g', 5);
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')) && !s.contains("inf") &&
        !s.contains("nan"))
        s += QLatin1Char('.');
    return s;
}

unsigned virtualKeyOf(const QKeyEvent* e)
{
    const int k = e->key();
    if (e->modifiers() & Qt::KeypadModifier) {
        if (k == Qt::Key_Plus)
            return VK_ADD;
        if (k == Qt::Key_Minus)
            return VK_SUBTRACT;
    }
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return unsigned(k);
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

CTOLVANView::CTOLVANView(EditorDocument* doc, QWidget* parent)
    : QAbstractScrollArea(parent), m_nProjection(m_geo.m_nProjection), m_b3D(m_geo.m_b3D),
      m_bSnap(m_geo.m_bSnap), m_nGridX(m_geo.m_nGridX), m_nGridY(m_geo.m_nGridY), m_pDoc(doc)
{
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (int id = 0; id < 6; ++id)
        connect(&m_timers[id], &QTimer::timeout, this, [this, id] { OnTimer(id); });

    const QString v = QStringLiteral("TOLVANView");
    m_nGridX = Profile::getInt(v, "GridX", 15);
    m_nGridY = Profile::getInt(v, "GridY", 15);
    m_bShowCrosshair = Profile::getInt(v, "ShowCrosshair", 1) != 0;
    m_bShowPoints = Profile::getInt(v, "ShowPoints", 1) != 0;
    // The stored size is the size shown, so a view keeps its size between runs.
    m_geo.m_sizeView =
        QSize(Profile::getInt(v, "VIEWSIZEX", 500) - 50, Profile::getInt(v, "VIEWSIZEY", 500) - 50);

    SeedWorldRecords(m_worlds);

    const QString s = QStringLiteral("ScanningParameter");
    const int preOn = Profile::getInt(s, "PreBlankingON", 6);
    const int preOff = Profile::getInt(s, "PreBlankingOFF", 4);
    const int postOff = Profile::getInt(s, "PostBlankingOFF", 6);
    const int postOn = Profile::getInt(s, "PostBlankingON", 4);
    const int maxDrawn = Profile::getInt(s, "MaxdistDrawn", 1000);
    const int maxBlanked = Profile::getInt(s, "MaxdistBlanked", 1500);
    const int toStart = Profile::getInt(s, "ToStartPoint", 10);
    const int pointRate = Profile::getInt(s, "PointRate", 25);
    const int frameRate = Profile::getInt(s, "FrameRate", 10);
    const int world = Profile::getInt(s, "World", 0);
    const int opt1 = Profile::getInt(s, "OptimizeVal1", 8);
    const int opt2 = Profile::getInt(s, "OptimizeVal2", 15);
    const int opt3 = Profile::getInt(s, "OptimizeVal3", 15);
    const int opt4 = Profile::getInt(s, "OptimizeVal4", 50);
    displaydynamicint(1, 0, std::uint8_t(postOff), std::uint8_t(postOn), std::uint8_t(preOff),
                      std::uint8_t(preOn), std::uint16_t(maxBlanked), std::uint16_t(maxDrawn));
    displaytostartpoint(1, std::uint8_t(toStart));
    displayopt2dval(1, opt1, opt2, opt3, opt4);
    displaypicpersec(1, double(frameRate));
    displaypointrate(1, std::uint8_t(pointRate));
    displayworld(1, 0, std::uint8_t(world));
    displayupdate(1);

    if (m_pDoc)
        m_pDoc->AddView(this);
    registerCommands();
    registerViewCommands();
}

CTOLVANView::~CTOLVANView()
{
    m_pBitmap.reset();
    const QString v = QStringLiteral("TOLVANView");
    Profile::writeInt(v, "GridX", m_nGridX);
    Profile::writeInt(v, "GridY", m_nGridY);
    Profile::writeInt(v, "ShowCrosshair", m_bShowCrosshair);
    Profile::writeInt(v, "ShowPoints", m_bShowPoints);
    Profile::writeInt(v, "VIEWSIZEX", m_geo.m_sizeView.width() + 50);
    Profile::writeInt(v, "VIEWSIZEY", m_geo.m_sizeView.height() + 50);
    if (m_pDoc)
        m_pDoc->RemoveView(this);
}

CTool* CTOLVANView::tool() const
{
    return m_pDoc ? m_pDoc->m_pTool : nullptr;
}

// ---- geometry -------------------------------------------------------------

QPoint CTOLVANView::GetScrollPosition()
{
    m_geo.m_ptScroll = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return m_geo.m_ptScroll;
}

QPoint CTOLVANView::WorldToScreen(const C3DPoint& p)
{
    GetScrollPosition();
    return m_geo.WorldToScreen(p, g_cursorPoint);
}

QPoint CTOLVANView::NormalizedToScreen(double u, double v)
{
    GetScrollPosition();
    return m_geo.NormalizedToScreen(u, v);
}

void CTOLVANView::PixelToNormalized(double x, double y, double& u, double& v)
{
    GetScrollPosition();
    m_geo.PixelToNormalized(x, y, u, v);
}

void CTOLVANView::ScreenToNormalized(int x, int y, double& u, double& v)
{
    GetScrollPosition();
    m_geo.ScreenToNormalized(x, y, u, v);
}

QPoint CTOLVANView::SnapToGrid(QPoint pixel)
{
    GetScrollPosition();
    return m_geo.SnapToGrid(pixel);
}

void CTOLVANView::SnapToGridXY(double& x, double& y)
{
    GetScrollPosition();
    m_geo.SnapToGridXY(x, y);
}

void CTOLVANView::ScreenToPoint(double x, double y, C3DPoint& out)
{
    GetScrollPosition();
    // The ellipse, spiral, X-corners and star tools snap their own positions.
    const int toolId = m_pDoc ? m_pDoc->m_nTool : -1;
    const bool snap = toolId != 5 && toolId != 20 && toolId != 22 && toolId != 23;
    out = m_geo.ScreenToPoint(x, y, g_cursorPoint, g_axisLock, snap);
}

void CTOLVANView::ScreenToCursorPoint(int x, int y, C3DPoint& out)
{
    const QPoint p = SnapToGrid(QPoint(x, y));
    ScreenToPoint(p.x(), p.y(), out);
}

void CTOLVANView::syncScrollBars()
{
    m_syncing = true;
    horizontalScrollBar()->setRange(0, m_geo.m_scrollMax.x());
    verticalScrollBar()->setRange(0, m_geo.m_scrollMax.y());
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height()));
    horizontalScrollBar()->setValue(m_geo.m_ptScroll.x());
    verticalScrollBar()->setValue(m_geo.m_ptScroll.y());
    m_syncing = false;
    GetScrollPosition();
    Invalidate();
}

QSize CTOLVANView::clientSizeFor(int side) const
{
    // The scroll bars show only when the square does not fit; each bar takes
    // room from the other axis.
    const QSize full = contentsRect().size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool needH = side > full.width(), needV = side > full.height();
    if (needH && !needV)
        needV = side > full.height() - bar;
    if (needV && !needH)
        needH = side > full.width() - bar;
    return QSize(full.width() - (needV ? bar : 0), full.height() - (needH ? bar : 0));
}

void CTOLVANView::SetViewSize(int cx, int cy)
{
    const int side =
        std::min(std::max(cx, ViewGeometry::kMinSide), std::max(cy, ViewGeometry::kMinSide));
    m_geo.m_client = clientSizeFor(side);
    m_geo.SetViewSize(cx, cy);
    syncScrollBars();
}

void CTOLVANView::ScrollTo(int x, int y)
{
    m_geo.m_client = clientSizeFor(m_geo.m_sizeView.width());
    m_geo.ScrollTo(x, y);
    syncScrollBars();
}

void CTOLVANView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_bStale = true;
    SetViewSize(m_geo.m_sizeView.width(), m_geo.m_sizeView.height());
}

void CTOLVANView::scrollContentsBy(int, int)
{
    if (m_syncing)
        return;
    GetScrollPosition();
    Invalidate();
}

// ---- drawing --------------------------------------------------------------

void CTOLVANView::OnUpdate() {}

void CTOLVANView::Invalidate()
{
    m_bStale = true;
    viewport()->update();
}

void CTOLVANView::paintEvent(QPaintEvent*)
{
    // Only an invalidation redraws the picture; other paints show the image
    // as it is, with any XOR preview or crosshair still on it.
    if (m_bStale || m_image.size() != viewport()->size())
        OnDraw();
    QPainter painter(viewport());
    painter.drawImage(0, 0, m_image);
}

void CTOLVANView::OnDraw()
{
    m_bStale = false;
    m_bCrosshairShown = false; // the repaint replaces whatever was on screen
    GetScrollPosition();
    QImage buffer(viewport()->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    buffer.fill(kOutside);
    RasterCanvas canvas(buffer);
    const QSize square = m_geo.m_sizeView;
    canvas.fillRect(QRect(QPoint(0, 0), square), qRgb(0, 0, 0));
    canvas.frameRect(QRect(QPoint(0, 0), square), kBorder);

    const QPoint scroll = m_geo.m_ptScroll;
    if (m_pBitmap && m_bShowBitmap && !m_pBitmap->isNull()) {
        QPainter p(&buffer);
        const int w = m_pBitmap->width(), h = m_pBitmap->height();
        if (m_bStretch) {
            const double s = double(square.height()) / std::max(w, h);
            const int w2 = int(w * s), h2 = int(h * s);
            p.drawImage(QRect((square.width() - w2) / 2 - scroll.x(),
                              (square.height() - h2) / 2 - scroll.y(), w2, h2),
                        *m_pBitmap);
        } else {
            p.drawImage((square.width() - w) / 2 - scroll.x(),
                        (square.height() - h) / 2 - scroll.y(), *m_pBitmap);
        }
    }
    if (!m_pDoc) {
        m_image = buffer;
        return;
    }
    const QRgb grid = fromColorRef(m_pDoc->m_clrGrid);
    for (int i = 1; i < m_nGridX; ++i)
        for (int j = 1; j < m_nGridY; ++j)
            canvas.setPixel(
                m_geo.NormalizedToScreen(i * (1.0 / m_nGridX), j * (1.0 / m_nGridY)).x(),
                m_geo.NormalizedToScreen(i * (1.0 / m_nGridX), j * (1.0 / m_nGridY)).y(), grid);
    if (m_bShowCrosshair) {
        canvas.dottedLine(m_geo.NormalizedToScreen(0.5, 0.0), m_geo.NormalizedToScreen(0.5, 1.0),
                          grid, 3, 3);
        canvas.dottedLine(m_geo.NormalizedToScreen(0.0, 0.5), m_geo.NormalizedToScreen(1.0, 0.5),
                          grid, 3, 3);
    }
    for (int n = 0; n < EditorDocument::kLayers; ++n)
        if (n != m_pDoc->m_nCurLayer)
            DrawLayerPicture(buffer, m_pDoc->m_pictures[n], false, m_pDoc->m_bShowBlanked[n]);
    DrawLayerPicture(buffer, m_pDoc->CurrentLayer(), true,
                     m_pDoc->m_bShowBlanked[m_pDoc->m_nCurLayer]);
    m_image = buffer;
}

void CTOLVANView::DrawLayerPicture(QImage& image, const C3DObject& picture, bool current,
                                   bool showBlanked)
{
    RasterCanvas canvas(image);
    const int count = picture.GetPointCount();
    if (count == 0)
        return;
    const C3DPoint& cursor = g_cursorPoint;
    QPoint pen = m_geo.WorldToScreen(picture.m_points[1], cursor);
    const QRgb activeDot = fromColorRef(m_pDoc ? m_pDoc->m_clrActivePoint : 0xFFFF00);
    const std::uint8_t buffer = std::uint8_t(m_pDoc ? m_pDoc->m_nColorBuffer : 0);
    for (int i = 1; i <= count; ++i) {
        const C3DPoint& p = picture.m_points[i];
        const QPoint q = m_geo.WorldToScreen(p, cursor);
        QRgb colour = qRgb(p.R, p.G, p.B);
        if (!m_bRGBDisplay) {
            std::uint8_t r = 0, g = 0, b = 0;
            displaygetcolorbufferrgb(g_nTrack, buffer, std::uint8_t(p.Color), &r, &g, &b);
            colour = qRgb(r, g, b);
        }
        QRgb lineColour = colour, dotColour = colour;
        if (p.Blank)
            lineColour = dotColour = showBlanked ? kBlanked : qRgb(0, 0, 0);
        else if (!current)
            lineColour = dotColour = kOtherLayer;
        if (p.Active && current)
            dotColour = activeDot;
        if (!p.Flag)
            lineColour = kOtherLayer;
        if (current && i == picture.m_nCurrent) {
            QPainter painter(&image);
            painter.drawImage(q.x() - 15, q.y() - 15, currentPointMarker());
        }
        if (!p.Blank || showBlanked)
            canvas.line(pen, q, lineColour, RasterOp::Merge);
        pen = q;
        if (m_bShowPoints)
            canvas.fillRect(QRect(q.x() - 1, q.y() - 1, 3, 3), dotColour);
    }
}

void CTOLVANView::DrawXorPicture(const C3DObject& picture)
{
    if (m_image.size() != viewport()->size())
        OnDraw();
    GetScrollPosition();
    RasterCanvas canvas(m_image);
    const int count = picture.GetPointCount();
    QPoint pen = m_geo.WorldToScreen(picture.m_points[1], g_cursorPoint);
    for (int i = 1; i <= count; ++i) {
        const C3DPoint& p = picture.m_points[i];
        const QPoint q = m_geo.WorldToScreen(p, g_cursorPoint);
        canvas.line(pen, q, p.Blank ? kBlanked : qRgb(p.R, p.G, p.B), RasterOp::Xor);
        pen = q;
    }
    viewport()->update();
}

void CTOLVANView::DrawXorCrosshair(QPoint p)
{
    if (!m_pDoc || !m_pDoc->m_bCrosshairCursor)
        return;
    RasterCanvas canvas(m_image);
    // Both lines run to the far edge inclusive.
    canvas.line(QPoint(0, p.y()), QPoint(m_image.width(), p.y()), kCrosshair, RasterOp::Xor);
    canvas.line(QPoint(p.x(), 0), QPoint(p.x(), m_image.height()), kCrosshair, RasterOp::Xor);
    viewport()->update();
}

void CTOLVANView::DrawXorFrame(QPoint a, QPoint b)
{
    if (m_image.size() != viewport()->size())
        OnDraw();
    const int left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x());
    const int top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
    if (left == right || top == bottom)
        return;
    RasterCanvas canvas(m_image);
    constexpr QRgb kInvert = qRgb(255, 255, 255);
    // Each pixel of the frame is inverted once; only the part inside the
    // image is walked, however far outside the pointer went.
    const int x0 = std::max(left, 0), x1 = std::min(right, m_image.width());
    const int y0 = std::max(top + 1, 0), y1 = std::min(bottom - 1, m_image.height());
    for (int x = x0; x < x1; ++x) {
        canvas.setPixel(x, top, kInvert, RasterOp::Xor);
        if (bottom - 1 != top)
            canvas.setPixel(x, bottom - 1, kInvert, RasterOp::Xor);
    }
    for (int y = y0; y < y1; ++y) {
        canvas.setPixel(left, y, kInvert, RasterOp::Xor);
        if (right - 1 != left)
            canvas.setPixel(right - 1, y, kInvert, RasterOp::Xor);
    }
    viewport()->update();
}

void CTOLVANView::ShowCursorCrosshair()
{
    const QPoint q = WorldToScreen(g_cursorPoint);
    if (m_bCrosshairShown)
        DrawXorCrosshair(m_ptCrosshair);
    else
        m_bCrosshairShown = true;
    DrawXorCrosshair(q);
    m_ptCrosshair = q;
}

void CTOLVANView::UpdateStatusText()
{
    if (!m_pDoc)
        return;
    static const char* const heads[] = {"Front, Layer: ", "Top, Layer: ", "Side, Layer: "};
    const char* head = heads[std::clamp(m_nProjection, 0, 2)];
    emit statusText(1, QStringLiteral("CAT Index: %1 %2%3")
                           .arg(Profile::getInt("Animator", "Frame", 0))
                           .arg(QString::fromLatin1(head))
                           .arg(m_pDoc->m_nCurLayer));
    emit statusText(2, QStringLiteral("X ") + gcvt5(g_cursorPoint.X));
    emit statusText(3, QStringLiteral("Y ") + gcvt5(g_cursorPoint.Y));
    emit statusText(4, QStringLiteral("Z ") + gcvt5(g_cursorPoint.Z));
    emit statusText(5, QStringLiteral("Count %1").arg(m_pDoc->CurrentLayer().GetPointCount()));
}

// ---- input ----------------------------------------------------------------

unsigned CTOLVANView::mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) const
{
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
    ScreenToCursorPoint(x, y, g_cursorPoint);
    if (CTool* t = tool())
        t->OnButtonDown(m_pDoc, this, flags, g_cursorPoint, QPoint(x, y));
}

void CTOLVANView::mouseReleaseEvent(QMouseEvent* event)
{
    const int x = int(event->position().x()), y = int(event->position().y());
    unsigned flags = mouseFlags(event->buttons(), event->modifiers());
    switch (event->button()) {
    case Qt::LeftButton: flags |= MK_LBUTTON; break;
    case Qt::RightButton: flags |= MK_RBUTTON; break;
    case Qt::MiddleButton: flags |= MK_MBUTTON; break;
    default: return;
    }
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

void CTOLVANView::OnMouseMove(unsigned flags, int x, int y)
{
    updateCursor();
    m_ptMouse = QPoint(x, y);
    if (flags == MK_MBUTTON) {
        const int maxX = horizontalScrollBar()->maximum(), maxY = verticalScrollBar()->maximum();
        if (maxX == 0 || maxY == 0)
            return;
        // Jumps of about 40 pixels; a range below 40 jumps by the whole range.
        const int stepX = std::max(1, maxX / 40), stepY = std::max(1, maxY / 40);
        QScrollBar* h = horizontalScrollBar();
        QScrollBar* v = verticalScrollBar();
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
    if (CTool* t = tool())
        t->OnMouseMove(m_pDoc, this, flags, g_cursorPoint, QPoint(x, y));
    if (m_pDoc)
        m_pDoc->UpdateCrosshairInViews();
    UpdateStatusText();
}

void CTOLVANView::wheelEvent(QWheelEvent* event)
{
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

void CTOLVANView::keyPressEvent(QKeyEvent* event)
{
    const unsigned vk = virtualKeyOf(event);
    if (vk)
        m_heldKeys.insert(vk);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    OnKeyDown(vk, unsigned(std::max(1, event->count())), event->nativeScanCode(), shift, control);
    event->accept();
}

void CTOLVANView::keyReleaseEvent(QKeyEvent* event)
{
    const unsigned vk = virtualKeyOf(event);
    if (!event->isAutoRepeat())
        m_heldKeys.remove(vk);
    if (CTool* t = tool())
        t->OnKeyUp(m_pDoc, this, vk, unsigned(std::max(1, event->count())),
                   event->nativeScanCode());
    event->accept();
}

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
    // The nudges take an undo copy, so an arrow key can be undone like any edit.
    if (t == &m_pDoc->m_moveTool) {
        const double step = control ? 0.001 : shift ? 0.01 : 0.1;
        if (arrow)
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
        const double angle = shift ? 1 : 5;
        if (arrow)
            m_pDoc->SaveUndo();
        if (key == VK_UP || key == VK_LEFT)
            layer.RotateActive(plane, angle, cu, cv);
        else if (key == VK_DOWN || key == VK_RIGHT)
            layer.RotateActive(plane, -angle, cu, cv);
        m_pDoc->RedrawAllViews();
        m_pDoc->UpdateLaser();
    }
    if (t == &m_pDoc->m_scaleTool) {
        const double up = shift ? 1.01 : 1.1, down = shift ? 0.99 : 0.9;
        if (arrow)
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
        unsigned char& show = m_pDoc->m_bShowBlanked[m_pDoc->m_nCurLayer];
        show = !show;
        m_pDoc->RedrawAllViews();
    }
    if (key == 'O')
        m_pDoc->TogglePreviewWindow();
    if (key == VK_ESCAPE) {
        // Escape makes the select tool current in full.
        m_pDoc->m_nTool = 0;
        m_pDoc->m_pTool = &m_pDoc->m_selectTool;
        m_pDoc->SaveUndo();
        m_pDoc->RedrawAllViews();
        m_pDoc->UpdateLaser();
    }
    if (CTool* current = tool())
        current->OnKeyDown(m_pDoc, this, key, repeat, keyFlags);
}

// ---- timers and start-up --------------------------------------------------

void CTOLVANView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    if (!m_initialUpdateDone)
        OnInitialUpdate();
}

void CTOLVANView::OnInitialUpdate()
{
    m_initialUpdateDone = true;
    SetViewSize(m_geo.m_sizeView.width(), m_geo.m_sizeView.height());
    startTimer(5, 100);
    if (m_pDoc)
        displayflags(g_nTrack, 0, scanningFlagWord(true));
    updateCursor();
}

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
        displayframe(g_nTrack, 0, 32767);
        displayflags(g_nTrack, 0, scanningFlagWord(false));
        displayvisualupdate(g_nTrack);
        if (m_pDoc)
            m_pDoc->InvalidatePreviewWindow();
        break;
    }
    case 5:
        if (m_pDoc && Profile::getInt("LaserPreview", "Mode", 1) >= 1 &&
            !m_pDoc->IsPreviewWindowOpen())
            m_pDoc->OpenPreviewWindow();
        stopTimer(5);
        break;
    default: break;
    }
}

void CTOLVANView::OnControlCenter()
{
    ShowHWManager(1);
    if (Profile::getInt("ScanningParameter", "ShowTestPic", 0) != 0)
        ShowTestPicture();
    else
        startTimer(1, 100);
}

void CTOLVANView::ShowTestPicture()
{
    const QString path = Profile::getString("Setting", "TestPicture", QString());
    if (path.isEmpty())
        return;
    stopTimer(1);
    startTimer(2, 500);
    startTimer(3, 250);
    displayloadpic(g_nTrack, QFile::encodeName(path).constData(), 32767);
    displayflags(g_nTrack, 0, 0x0600);
    displayframe(g_nTrack, 0, 32767);
    displayvisualupdate(g_nTrack);
}

void CTOLVANView::updateCursor()
{
    if (!m_pDoc || !m_pDoc->m_pTool)
        return;
    viewport()->setCursor(m_pDoc->m_bCrosshairCursor ? QCursor(Qt::BlankCursor)
                                                     : toolCursor(m_pDoc->m_pTool->m_nCursor));
}

void CTOLVANView::registerCommands()
{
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
    OnCommand(kSnap, [this] { m_bSnap = !m_bSnap; });
    OnUpdateUI(kSnap, [this](CCmdUI& ui) { ui.SetCheck(m_bSnap); });
    OnCommand(kControlCenter, [this] { OnControlCenter(); });
}
