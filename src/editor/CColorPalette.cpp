#include "editor/CColorPalette.h"

#include "editor/EditorDocument.h"
#include "editor/dialogs/CColorPaletteDlg.h"
#include "engine/halvern.h"
#include "model/Globals.h"

#include <QFont>
#include <QFontMetrics>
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

QRect CColorPalette::GetSwatchRect(int i) const
{
    const int cw = width() / std::max(1, m_nColumns);
    const int ch = height() / std::max(1, m_nRows);
    const int rows = std::max(1, m_nRows);
    return QRect((i / rows) * cw, (i % rows) * ch, cw, ch);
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

QFont CColorPalette::NumberFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    return font;
}

void CColorPalette::paintEvent(QPaintEvent*)
{
    SelectColor();
    QPainter painter(this);
    const QFont font = NumberFont();
    painter.setFont(font);
    const int ascent = QFontMetrics(font).ascent();
    for (int i = 0; i < kEntries; ++i) {
        std::uint8_t r = 0, g = 0, b = 0;
        displaygetcolorbufferrgb(g_nTrack, std::uint8_t(m_nBuffer), std::uint8_t(i), &r, &g, &b);
        const QRect cell = GetSwatchRect(i);
        painter.fillRect(cell, QColor(r, g, b));
        painter.setPen(QColor(127, 127, 127));
        painter.drawText(QPoint(cell.left() + 3, cell.top() + 1 + ascent),
                         QString::asprintf("%02d", i));
        qDrawWinPanel(&painter, cell, palette(), i == m_nSelected);
    }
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
