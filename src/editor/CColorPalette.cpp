#include "editor/CColorPalette.h"

#include "editor/EditorDocument.h"
#include "editor/dialogs/CColorPaletteDlg.h"
#include "engine/halvern.h"
#include "model/Globals.h"

#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <cstdint>

CColorPalette::CColorPalette(EditorDocument* doc, QWidget* parent) : QWidget(parent), m_pDoc(doc)
{
    setObjectName(QStringLiteral("ColorPalette"));
    resize(sizeHint());
    SelectColor();
}

CColorPalette::~CColorPalette() = default;

QRect CColorPalette::SwatchRect(QSize size, int columns, int rows, int i)
{
    const int cw = size.width() / std::max(1, columns);
    const int ch = size.height() / std::max(1, rows);
    rows = std::max(1, rows);
    return QRect((i / rows) * cw, (i % rows) * ch, cw, ch);
}

QRect CColorPalette::GetSwatchRect(int i) const
{
    return SwatchRect(size(), m_nColumns, m_nRows, i);
}

int CColorPalette::HitTest(int x, int y) const
{
    // Cells shrink to nothing on a strip narrower than its grid; count them
    // as one pixel so that the division stays defined.
    const int cw = std::max(1, width() / std::max(1, m_nColumns));
    const int ch = std::max(1, height() / std::max(1, m_nRows));
    // The sliver below the last full row belongs to that row, not to the top
    // of the next column; past the last column the count runs over the end.
    const int row = std::min(y / ch, m_nRows - 1);
    const int index = row + (x / cw) * m_nRows;
    return std::clamp(index, 0, kEntries - 1);
}

void CColorPalette::SelectColor()
{
    const int entry = std::clamp(m_nSelected, 0, kEntries - 1);
    g_cursorPoint.Color = entry;
    std::uint8_t r = 0, g = 0, b = 0;
    displaygetcolorbufferrgb(g_nTrack, std::uint8_t(m_nBuffer), std::uint8_t(entry), &r, &g, &b);
    g_cursorPoint.SetRGB(r, g, b);
}

void CColorPalette::PaletteChanged()
{
    // The user changed the entries through the strip: its selected entry
    // draws in its new colour.
    SelectColor();
    update();
    if (QWidget* frame = window(); frame != this)
        frame->update();
    if (m_pDoc) {
        // The views draw points in palette colours unless they show RGB.
        m_pDoc->RedrawAllViews();
        m_pDoc->InvalidatePreviewWindow();
    }
}

QList<CColorPaletteDlg*> CColorPalette::OpenEditors() const
{
    QList<CColorPaletteDlg*> open;
    for (CColorPaletteDlg* dlg : findChildren<CColorPaletteDlg*>(Qt::FindDirectChildrenOnly))
        if (dlg->isVisible())
            open << dlg;
    return open;
}

CColorPalette::Look CColorPalette::CurrentLook() const
{
    Look look;
    look.size = size();
    look.columns = m_nColumns;
    look.rows = m_nRows;
    look.selected = m_nSelected;
    for (int i = 0; i < kEntries; ++i) {
        std::uint8_t r = 0, g = 0, b = 0;
        displaygetcolorbufferrgb(g_nTrack, std::uint8_t(m_nBuffer), std::uint8_t(i), &r, &g, &b);
        look.colours[std::size_t(i)] = qRgb(r, g, b);
    }
    look.palette = palette();
    look.dpiX = logicalDpiX();
    look.dpiY = logicalDpiY();
    look.pixelRatio = devicePixelRatioF();
    return look;
}

QImage CColorPalette::Render(const Look& look)
{
    QImage image(look.size.expandedTo(QSize(1, 1)) * look.pixelRatio,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(look.pixelRatio);
    // Points become pixels as on the strip's own screen.
    image.setDotsPerMeterX(qRound(look.dpiX / 0.0254));
    image.setDotsPerMeterY(qRound(look.dpiY / 0.0254));
    // What the swatches leave uncovered (a sliver at the right and bottom
    // edges) keeps whatever is under the strip.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    painter.setFont(font);
    const int ascent = painter.fontMetrics().ascent();
    for (int i = 0; i < kEntries; ++i) {
        const QRect cell = SwatchRect(look.size, look.columns, look.rows, i);
        painter.fillRect(cell, QColor(look.colours[std::size_t(i)]));
        painter.setPen(QColor(127, 127, 127));
        painter.drawText(QPoint(cell.left() + 3, cell.top() + 1 + ascent),
                         QString::asprintf("%02d", i));
        qDrawWinPanel(&painter, cell, look.palette, i == look.selected);
    }
    return image;
}

void CColorPalette::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The strip's size is settled once it is shown and laid out with its
    // window; the first paint follows.
    if (isVisible() && !m_bPainted && !m_prepared.valid()) {
        m_preparedLook = CurrentLook();
        m_prepared = std::async(std::launch::async, &CColorPalette::Render, m_preparedLook);
    }
}

void CColorPalette::paintEvent(QPaintEvent*)
{
    m_bPainted = true;
    const Look look = CurrentLook();
    QImage image;
    if (m_prepared.valid()) {
        QImage prepared = m_prepared.get();
        if (m_preparedLook == look)
            image = std::move(prepared);
    }
    if (image.isNull())
        image = Render(look);
    QPainter(this).drawImage(0, 0, image);
}

void CColorPalette::mouseReleaseEvent(QMouseEvent* event)
{
    // The strip takes no capture: a press dragged off the strip and released
    // elsewhere selects nothing.
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !rect().contains(pos)) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_nSelected = HitTest(pos.x(), pos.y());
    update();
    SelectColor();
    QWidget::mouseReleaseEvent(event);
}

void CColorPalette::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        new CColorPaletteDlg(this, m_nSelected);
    QWidget::mouseDoubleClickEvent(event);
}
