#include "editor/CTOLVANView.h"

#include "editor/EditorDocument.h"
#include "editor/dialogs/ViewDialogs.h"
#include "engine/halvern.h"
#include "model/Globals.h"
#include "model/ScanningKeys.h"
#include "platform/Profile.h"
#include "platform/Raster.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

constexpr QRgb kOutside = qRgb(116, 116, 116);
constexpr QRgb kBorder = qRgb(200, 200, 200);
constexpr QRgb kOtherLayer = qRgb(192, 192, 192);
constexpr QRgb kBlanked = qRgb(127, 127, 127);
constexpr QRgb kCrosshair = qRgb(0, 0, 255);
constexpr int kLineStep = 10; // scroll-bar arrow, pixels
constexpr int kPageStep = 50; // scroll-bar page, pixels

QRgb fromColorRef(std::uint32_t c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The current-point marker: four yellow arrows pointing at `centre`, the
// top-left corner of the current point's pixel, each `scale` wide per view
// pixel (the page of a print draws it larger than the screen).
void paintPointMarker(QPainter& p, QPointF centre, double scale)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 0));
    const QPolygon arrow({QPoint(0, -4), QPoint(-3, -9), QPoint(3, -9)});
    for (int k = 0; k < 4; ++k) {
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.scale(scale, scale);
        t.rotate(90 * k);
        p.drawPolygon(t.map(QPolygonF(arrow)));
        p.drawRect(t.mapRect(QRectF(-1, -14, 2, 5)));
    }
    p.restore();
}

// The marker on a 32 x 32 cell whose pixel (15, 15) is the current point.
const QImage& currentPointMarker()
{
    static const QImage marker = [] {
        QImage img(32, 32, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        paintPointMarker(p, QPointF(15, 15), 1.0);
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
    // The arrows step 10 pixels and a page 50. The bars' page step stays the
    // visible size, which sizes their handles, so page actions are redone here.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(kLineStep);
        connect(bar, &QAbstractSlider::actionTriggered, this, [bar](int action) {
            if (action == QAbstractSlider::SliderPageStepAdd)
                bar->setSliderPosition(bar->value() + kPageStep);
            else if (action == QAbstractSlider::SliderPageStepSub)
                bar->setSliderPosition(bar->value() - kPageStep);
        });
    }

    const QString v = QStringLiteral("TOLVANView");
    // Counts edited by hand are held to what the grid dialog allows: the
    // first paint draws GridX x GridY dots.
    m_nGridX = std::clamp(Profile::getInt(v, "GridX", 15), 0, CGridDlg::kMaxCount);
    m_nGridY = std::clamp(Profile::getInt(v, "GridY", 15), 0, CGridDlg::kMaxCount);
    m_bShowCrosshair = Profile::getInt(v, "ShowCrosshair", 1) != 0;
    m_bShowPoints = Profile::getInt(v, "ShowPoints", 1) != 0;
    // The stored size is the size shown, so a view keeps its size between runs.
    m_geo.m_sizeView = QSize(StoredViewSize("VIEWSIZEX") - kStoredSizeMargin,
                             StoredViewSize("VIEWSIZEY") - kStoredSizeMargin);
    // Until the user sets a size the square fills its pane: the first start
    // shows the whole picture on any screen.
    m_bFitToPane = !Profile::contains(v, QStringLiteral("VIEWSIZEX")) ||
                   !Profile::contains(v, QStringLiteral("VIEWSIZEY"));

    SeedWorldRecords(m_worlds);

    using namespace scanningkeys;
    displaydynamicint(1, 0, std::uint8_t(read(kPostBlankingOff)),
                      std::uint8_t(read(kPostBlankingOn)), std::uint8_t(read(kPreBlankingOff)),
                      std::uint8_t(read(kPreBlankingOn)), std::uint16_t(read(kMaxdistBlanked)),
                      std::uint16_t(read(kMaxdistDrawn)));
    displaytostartpoint(1, std::uint8_t(read(kToStartPoint)));
    displayopt2dval(1, read(kOptimizeVal1), read(kOptimizeVal2), read(kOptimizeVal3),
                    read(kOptimizeVal4));
    displaypicpersec(1, double(read(kFrameRate)));
    displaypointrate(1, std::uint8_t(read(kPointRate)));
    displayworld(1, 0, std::uint8_t(read(kWorld)));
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
    // A square that only followed its pane is no size of the user's: the
    // next start fits the pane again, on whatever screen it has then.
    if (!m_bFitToPane) {
        Profile::writeInt(v, "VIEWSIZEX", m_geo.m_sizeView.width() + kStoredSizeMargin);
        Profile::writeInt(v, "VIEWSIZEY", m_geo.m_sizeView.height() + kStoredSizeMargin);
    }
    if (m_pDoc)
        m_pDoc->RemoveView(this);
}

int CTOLVANView::StoredViewSize(const char* key)
{
    return std::clamp(Profile::getInt(QStringLiteral("TOLVANView"), QString::fromLatin1(key), 500),
                      kStoredSizeMargin, CViewSizeDlg::kMaxSize + kStoredSizeMargin);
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
    m_bFitToPane = false;
    applyViewSize(cx, cy);
}

void CTOLVANView::FitViewSizeToPane()
{
    const QSize pane = contentsRect().size();
    applyViewSize(pane.width(), pane.height());
}

void CTOLVANView::applyViewSize(int cx, int cy)
{
    const int side =
        std::min(std::max(cx, ViewGeometry::kMinSide), std::max(cy, ViewGeometry::kMinSide));
    m_geo.m_client = clientSizeFor(side);
    m_geo.SetViewSize(cx, cy);
    syncScrollBars();
}

QRect CTOLVANView::VisibleSquare() const
{
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return QRect(-scroll, m_geo.m_sizeView).intersected(viewport()->rect());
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
    const QSize outer = contentsRect().size();
    if (outer == m_outerSize) {
        // Only a scroll bar came or went after a new square size, whose
        // ranges already allowed for it: the scroll position chosen with
        // the size (the wheel's, the zoom tool's) stays.
        syncScrollBars();
        return;
    }
    m_outerSize = outer;
    if (m_bFitToPane)
        FitViewSizeToPane();
    else
        applyViewSize(m_geo.m_sizeView.width(), m_geo.m_sizeView.height());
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
    if (m_bStale || m_image.size() != viewport()->size()) {
        OnDraw();
        // Whatever changed the picture shown also tells the status bar how
        // many points the layer now holds (an undo, an import, a frame).
        if (m_pDoc)
            emit statusText(5, countText());
    }
    QPainter painter(viewport());
    painter.drawImage(0, 0, m_image);
}

void CTOLVANView::OnDraw()
{
    m_bStale = false;
    m_bCrosshairShown = false; // the repaint replaces whatever was on screen
    GetScrollPosition();
    // Every step of a zoom or a scroll repaints: the last image is drawn
    // over when nothing else holds it, rather than pages of a new one taken
    // from the system and given back each time.
    const QSize size = viewport()->size().expandedTo(QSize(1, 1));
    QImage buffer = std::move(m_image);
    if (buffer.size() != size || buffer.format() != QImage::Format_RGB32 || !buffer.isDetached())
        buffer = QImage(size, QImage::Format_RGB32);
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
        if (n != m_pDoc->m_nCurLayer && m_pDoc->LayerInUse(n))
            DrawLayerPicture(buffer, m_pDoc->ReadLayer(n), false, m_pDoc->m_bShowBlanked[n]);
    DrawLayerPicture(buffer, m_pDoc->CurrentLayer(), true,
                     m_pDoc->m_bShowBlanked[m_pDoc->m_nCurLayer]);
    PaintGround(buffer, QRect(QPoint(1, 1), square - QSize(2, 2)));
    m_image = buffer;
}

void CTOLVANView::PaintGround(QImage& image, const QRect& area) const
{
    // Lines merge into what is under them, so the picture is drawn on black
    // and the user's view colour fills what stayed black afterwards: the
    // points keep their true colours on any ground.
    const QRgb ground = fromColorRef(m_pDoc->m_clrView);
    if (ground == qRgb(0, 0, 0))
        return;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if ((line[x] & 0xFFFFFF) == 0)
                line[x] = ground;
    }
}

CTOLVANView::PointColours CTOLVANView::pointColours(const C3DPoint& p, bool current,
                                                    bool showBlanked) const
{
    QRgb colour = qRgb(p.R, p.G, p.B);
    if (!m_bRGBDisplay) {
        const std::uint8_t buffer = std::uint8_t(m_pDoc ? m_pDoc->m_nColorBuffer : 0);
        std::uint8_t r = 0, g = 0, b = 0;
        displaygetcolorbufferrgb(g_nTrack, buffer, std::uint8_t(p.Color), &r, &g, &b);
        colour = qRgb(r, g, b);
    }
    PointColours c{colour, colour};
    if (p.Blank)
        c.line = c.dot = showBlanked ? kBlanked : qRgb(0, 0, 0);
    else if (!current)
        c.line = c.dot = kOtherLayer;
    if (p.Active && current)
        c.dot = fromColorRef(m_pDoc ? m_pDoc->m_clrActivePoint : 0xFFFF00);
    if (!p.Flag)
        c.line = kOtherLayer;
    return c;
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
    for (int i = 1; i <= count; ++i) {
        const C3DPoint& p = picture.m_points[i];
        const QPoint q = m_geo.WorldToScreen(p, cursor);
        const PointColours c = pointColours(p, current, showBlanked);
        if (current && i == picture.m_nCurrent) {
            QPainter painter(&image);
            painter.drawImage(q.x() - 15, q.y() - 15, currentPointMarker());
        }
        if (!p.Blank || showBlanked)
            canvas.line(pen, q, c.line, RasterOp::Merge);
        pen = q;
        if (m_bShowPoints)
            canvas.fillRect(QRect(q.x() - 1, q.y() - 1, 3, 3), c.dot);
    }
}

void CTOLVANView::DrawWholeSquare(QPainter& painter, int side)
{
    // The whole square, unscrolled, at the painter's own resolution: a view
    // pixel becomes `unit` device pixels.
    ViewGeometry geo = m_geo;
    geo.m_sizeView = QSize(side, side);
    geo.m_ptScroll = QPoint(0, 0);
    const double unit = double(side) / std::max(1, m_geo.m_sizeView.width());
    const QRectF square(0, 0, side, side);
    const QRgb ground = m_pDoc ? fromColorRef(m_pDoc->m_clrView) : qRgb(0, 0, 0);
    painter.save();
    painter.setClipRect(square);
    painter.fillRect(square, QColor(ground));
    // The view's one-pixel border, drawn inside the square.
    const QColor border(kBorder);
    painter.fillRect(QRectF(0, 0, side, unit), border);
    painter.fillRect(QRectF(0, side - unit, side, unit), border);
    painter.fillRect(QRectF(0, 0, unit, side), border);
    painter.fillRect(QRectF(side - unit, 0, unit, side), border);
    if (m_pBitmap && m_bShowBitmap && !m_pBitmap->isNull()) {
        // Black in the image takes the view colour, as on screen.
        QImage image = m_pBitmap->convertToFormat(QImage::Format_RGB32);
        if (m_pDoc)
            PaintGround(image, image.rect());
        const double w = image.width(), h = image.height();
        const double s = m_bStretch ? side / std::max(w, h) : unit;
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF((side - w * s) / 2, (side - h * s) / 2, w * s, h * s), image);
    }
    if (m_pDoc) {
        // A view pixel's line runs through the middle of the pixel.
        const QPointF middle(unit / 2, unit / 2);
        const QColor grid(fromColorRef(m_pDoc->m_clrGrid));
        for (int i = 1; i < m_nGridX; ++i)
            for (int j = 1; j < m_nGridY; ++j)
                painter.fillRect(
                    QRectF(geo.NormalizedToScreen(i * (1.0 / m_nGridX), j * (1.0 / m_nGridY)),
                           QSizeF(unit, unit)),
                    grid);
        if (m_bShowCrosshair) {
            QPen dotted(grid, unit, Qt::CustomDashLine, Qt::FlatCap);
            dotted.setDashPattern({3, 3}); // in pen widths: three view pixels on, three off
            painter.setPen(dotted);
            painter.drawLine(geo.NormalizedToScreen(0.5, 0.0) + middle,
                             geo.NormalizedToScreen(0.5, 1.0) + middle);
            painter.drawLine(geo.NormalizedToScreen(0.0, 0.5) + middle,
                             geo.NormalizedToScreen(1.0, 0.5) + middle);
        }
        for (int n = 0; n < EditorDocument::kLayers; ++n)
            if (n != m_pDoc->m_nCurLayer && m_pDoc->LayerInUse(n))
                drawLayerOnPage(painter, geo, unit, m_pDoc->ReadLayer(n), false,
                                m_pDoc->m_bShowBlanked[n]);
        drawLayerOnPage(painter, geo, unit, m_pDoc->CurrentLayer(), true,
                        m_pDoc->m_bShowBlanked[m_pDoc->m_nCurLayer]);
    }
    painter.restore();
}

void CTOLVANView::drawLayerOnPage(QPainter& painter, const ViewGeometry& geo, double unit,
                                  const C3DObject& picture, bool current, bool showBlanked)
{
    const int count = picture.GetPointCount();
    if (count == 0)
        return;
    const QPointF middle(unit / 2, unit / 2);
    const QRgb ground = fromColorRef(m_pDoc->m_clrView);
    QPen pen(Qt::black, unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPointF from = QPointF(geo.WorldToScreen(picture.m_points[1], g_cursorPoint)) + middle;
    for (int i = 1; i <= count; ++i) {
        const C3DPoint& p = picture.m_points[i];
        const QPointF q = QPointF(geo.WorldToScreen(p, g_cursorPoint)) + middle;
        const PointColours c = pointColours(p, current, showBlanked);
        if (current && i == picture.m_nCurrent)
            paintPointMarker(painter, q - middle, unit);
        // On screen lines merge into what is under them: black adds nothing.
        if ((!p.Blank || showBlanked) && (c.line & 0xFFFFFF) != 0) {
            pen.setColor(QColor(c.line));
            painter.setPen(pen);
            painter.drawLine(from, q);
        }
        from = q;
        // A black dot shows the view colour, as on screen.
        if (m_bShowPoints)
            painter.fillRect(
                QRectF(q - QPointF(1.5 * unit, 1.5 * unit), QSizeF(3 * unit, 3 * unit)),
                QColor((c.dot & 0xFFFFFF) ? c.dot : ground));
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
    emit statusText(5, countText());
}

QString CTOLVANView::countText() const
{
    return QStringLiteral("Count %1").arg(m_pDoc->CurrentLayer().GetPointCount());
}
