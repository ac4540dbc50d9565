#include "app/C3DObjectWnd.h"

#include "app/CTOLVANDoc.h"
#include "editor/CTOLVANView.h"
#include "editor/ScanningFlags.h"
#include "engine/halvern.h"
#include "model/C3DObject.h"
#include "model/EngineFrames.h"
#include "model/Globals.h"
#include "model/ScanningKeys.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Raster.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

const QColor kLightGrey(192, 192, 192);

// The classic raised edge: light outside and white inside on the top and
// left, black outside and grey inside on the bottom and right.
void drawRaisedEdge(QPainter& dc, const QRect& rect)
{
    if (rect.width() < 2 || rect.height() < 2)
        return;
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setPen(kLightGrey);
    dc.drawLine(l, t, r - 1, t);
    dc.drawLine(l, t, l, b - 1);
    dc.setPen(Qt::black);
    dc.drawLine(l, b, r, b);
    dc.drawLine(r, t, r, b);
    dc.setPen(Qt::white);
    dc.drawLine(l + 1, t + 1, r - 2, t + 1);
    dc.drawLine(l + 1, t + 1, l + 1, b - 2);
    dc.setPen(QColor(128, 128, 128));
    dc.drawLine(l + 1, b - 1, r - 1, b - 1);
    dc.drawLine(r - 1, t + 1, r - 1, b - 1);
    dc.restore();
}

// Text with its top-left corner at (x, y) on an opaque light-grey background.
void drawLabel(QPainter& dc, int x, int y, const QString& text, const QColor& color)
{
    const QFontMetrics fm = dc.fontMetrics();
    const QRect box(x, y, fm.horizontalAdvance(text), fm.height());
    dc.fillRect(box, kLightGrey);
    dc.setPen(color);
    dc.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
}

// The frames the grid reads and writes: the library's, never the program's own.
bool isEngineFrame(int frame)
{
    return frame >= 0 && frame <= engineframes::kLastLibraryFrame;
}

std::vector<C3DObjectWnd*>& liveGrids()
{
    static std::vector<C3DObjectWnd*> grids;
    return grids;
}

} // namespace

C3DObjectWnd::C3DObjectWnd(QWidget* parent)
    : QWidget(parent), m_picture(std::make_unique<C3DObject>())
{
    // The paint covers the whole client area: no background erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    liveGrids().push_back(this);
}

C3DObjectWnd::~C3DObjectWnd()
{
    auto& grids = liveGrids();
    grids.erase(std::remove(grids.begin(), grids.end(), this), grids.end());
}

void C3DObjectWnd::RepaintAll()
{
    for (C3DObjectWnd* grid : liveGrids())
        grid->update();
}

QSize C3DObjectWnd::CellSize() const
{
    const int columns = qMax(m_nColumns, 1), rows = qMax(m_nRows, 1);
    return QSize(width() / columns, height() / rows);
}

int C3DObjectWnd::FrameAt(QPoint pos) const
{
    const QSize cell = CellSize();
    if (cell.width() <= 0 || cell.height() <= 0)
        return -1;
    // The pixels right of and below the last cell belong to it, so a click
    // never selects a frame that the grid does not show.
    const int column = qBound(0, pos.x() / cell.width(), m_nColumns - 1);
    const int row = qBound(0, pos.y() / cell.height(), m_nRows - 1);
    return m_nFirstFrame + row * m_nColumns + column;
}

void C3DObjectWnd::OnLButtonDown(Qt::KeyboardModifiers keys, QPoint pos)
{
    const int frame = FrameAt(pos);
    if (frame < 0)
        return;
    m_nSelFrame = frame;
    if (keys & Qt::ControlModifier)
        AnimatorToEditor();
    else if (keys & Qt::ShiftModifier)
        EditorToAnimator();
    else
        update();
}

void C3DObjectWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->modifiers(), event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void C3DObjectWnd::AnimatorToEditor()
{
    if (m_pDoc && isEngineFrame(m_nSelFrame)) {
        m_pDoc->SaveUndo();
        C3DObject& layer = m_pDoc->CurrentLayer();
        const int frameCount = displaygetpic(g_nTrack, std::uint16_t(m_nSelFrame));
        layer.FromEngine(g_nTrack, std::uint16_t(m_nSelFrame));
        layer.SetAllActive(false);
        m_pDoc->RedrawAllViews();
        m_pDoc->UpdateLaser();
        UpdateEngineFlags();
        update();
        ReportPointsLeftOut(m_nSelFrame, frameCount, layer.GetPointCount(), this);
        return;
    }
    update();
}

void C3DObjectWnd::ReportPointsLeftOut(int frame, int frameCount, int kept, QWidget* parent)
{
    // A picture holds fewer points than a frame can: say what was cut.
    if (frameCount <= kept)
        return;
    MessageRequest r;
    r.text = QStringLiteral("Frame %1 holds %2 points; a picture takes at most %3, so "
                            "its last %4 points were left out.")
                 .arg(frame)
                 .arg(frameCount)
                 .arg(kept)
                 .arg(frameCount - kept);
    r.icon = MessageRequest::Warning;
    r.parent = parent;
    MessageBox::show(r);
}

void C3DObjectWnd::EditorToAnimator()
{
    if (m_pDoc && isEngineFrame(m_nSelFrame))
        m_pDoc->CurrentLayer().ToEngine(g_nTrack, std::uint16_t(m_nSelFrame));
    RepaintAll();
}

void C3DObjectWnd::UpdateEngineFlags()
{
    if (!m_pDoc)
        return;
    const bool rgb = scanningkeys::isSet(scanningkeys::kRGBFlag);
    const std::uint16_t flags = scanningFlagWord(true);
    for (CTOLVANView* view : m_pDoc->Views()) {
        view->m_bRGBDisplay = rgb;
        displayflags(g_nTrack, std::uint16_t(m_pDoc->m_nEngineSub), flags);
        displayvisualupdate(g_nTrack);
        view->Invalidate();
    }
    m_pDoc->InvalidatePreviewWindow();
}

QImage C3DObjectWnd::RenderGrid()
{
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(kLightGrey);
    QPainter dc(&image);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(8);
    dc.setFont(font);
    const QSize cell = CellSize();
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c)
            drawCell(dc, m_nFirstFrame + c + r * m_nColumns, c * cell.width(), r * cell.height(),
                     cell.width(), cell.height());
    return image;
}

void C3DObjectWnd::drawCell(QPainter& dc, int frame, int x0, int y0, int w, int h)
{
    std::uint16_t count = 0;
    if (isEngineFrame(frame)) {
        m_picture->FromEngine(g_nTrack, std::uint16_t(frame));
        displaygetpiccnt(g_nTrack, &count);
    } else {
        m_picture->SetPointCount(0);
    }
    // Thumbnails are square, sized by the cell width; in a cell too low for
    // that square and the labels below it (a cell wider than high) the
    // height sizes it, so that nothing spills into the row below.
    const int side = std::max(0, std::min(w, h + 2 - dc.fontMetrics().height()));
    if (side > 10)
        m_picture->DrawThumbnail(dc, x0 + 5, y0 + 5, side - 10, side - 10);
    drawLabel(dc, x0 + 5, y0 + side - 4, QString::number(frame), Qt::black);
    drawLabel(dc, x0 + 55, y0 + side - 4, QString::number(count), QColor(0, 0, 255));
    const QRect border(x0, y0, w, h);
    if (frame == m_nSelFrame) {
        dc.save();
        dc.setCompositionMode(QPainter::RasterOp_NotDestination);
        if (side > 6)
            dc.fillRect(QRect(x0 + 3, y0 + 3, side - 6, side - 6), Qt::black);
        dc.restore();
        drawEtchedEdge(dc, border);
    } else {
        drawRaisedEdge(dc, border);
    }
}

void C3DObjectWnd::paintEvent(QPaintEvent*)
{
    // Drawn off screen and copied in one block, so the grid does not flicker.
    const QImage image = RenderGrid();
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}
