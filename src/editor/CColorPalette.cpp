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
        const QRgb colour = look.colours[std::size_t(i)];
        painter.fillRect(cell, QColor(colour));
        if (i == look.selected)
            DrawSelectionMark(painter, cell);
        const QString label = QString::asprintf("%02d", i);
        const QPoint at(cell.left() + 3, cell.top() + 1 + ascent);
        // The number interrupts the selection's ring rather than sitting on it.
        if (i == look.selected)
            painter.fillRect(
                painter.fontMetrics().boundingRect(label).translated(at).adjusted(-1, 0, 1, 0),
                QColor(colour));
        // A fixed grey vanishes on mid-grey swatches: the digits are dark on
        // light colours and light on dark ones.
        painter.setPen(LabelColour(colour));
        painter.drawText(at, label);
        qDrawWinPanel(&painter, cell, look.palette, i == look.selected);
    }
    return image;
}

QColor CColorPalette::LabelColour(QRgb swatch)
{
    // Perceived brightness (ITU-R BT.601 weights), 0 to 255.
    const int brightness = (299 * qRed(swatch) + 587 * qGreen(swatch) + 114 * qBlue(swatch)) / 1000;
    return brightness >= 128 ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

void CColorPalette::DrawSelectionMark(QPainter& painter, const QRect& cell)
{
    // A sunken edge alone is hard to tell from the raised ones: the selected
    // swatch gets a black and a white ring inside its edge, one of which
    // stands out on any colour.
    const auto ring = [&painter](const QRect& r, int width, const QColor& colour) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
        painter.fillRect(QRect(r.left(), r.bottom() + 1 - width, r.width(), width), colour);
        painter.fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
        painter.fillRect(QRect(r.right() + 1 - width, r.top(), width, r.height()), colour);
    };
    const QRect outer = cell.adjusted(2, 2, -2, -2);
    if (outer.width() < 10 || outer.height() < 10)
        return;
    ring(outer, 2, Qt::black);
    ring(outer.adjusted(2, 2, -2, -2), 2, Qt::white);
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
