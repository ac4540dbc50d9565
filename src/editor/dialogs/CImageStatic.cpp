/*
 * Draws a black framed preview of either a font text's flattened outline or a laser-font text's
 * points. SetText stores the text and font, rebuilds the outline through TextPath and FlattenPath,
 * which are capped at kMaxOutline points, and paintEvent draws it. SetLaserText switches to points
 * laid out by CTextTool::LayOutLaserFont, which paintLaserText scales into the frame. Points are
 * drawn as small red squares, jumps between figures as grey lines and outline segments as white
 * lines. Each setter calls update() so that the frame repaints.
 */
#include "editor/dialogs/CImageStatic.h"

#include "platform/Paths.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

CImageStatic::CImageStatic(QWidget* parent)
    : QFrame(parent), m_penJump(QColor(128, 128, 128), 1.0), m_penOutline(Qt::white, 1.5),
      m_penPoint(QColor(255, 0, 0), 1.0)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // paintEvent fills the whole rectangle with black, so Qt does not need to clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_outline.reserve(kMaxOutline);
}

void CImageStatic::SetText(const QString& text, const QString& family, int style, int emSize,
                           int flatness)
{
    m_strText = text;
    m_strFamily = family;
    m_nStyle = style;
    m_nEmSize = emSize;
    m_nFlatness = flatness;
    m_bLaser = false;
    rebuild();
    update();
}

void CImageStatic::rebuild()
{
    // Each rebuild starts with nothing to show; an empty family leaves it that way and keeps the
    // old outline.
    m_bShowing = false;
    m_bTooLong = false;
    m_nFitting = 0;
    if (m_strFamily.isEmpty())
        return;
    // A style the family does not have falls back to the regular style.
    const int style = FamilyHasStyle(m_strFamily, m_nStyle) ? m_nStyle : StyleRegular;
    const QPainterPath path = TextPath(m_strText, m_strFamily, style, m_nEmSize);
    // Flatness is given in hundredths: 25 becomes a tolerance of 0.25.
    std::vector<OutlinePoint> flat = FlattenPath(path, m_nFlatness / 100.0, kMaxOutline);
    // A text without outline (empty, or blanks only) has nothing to hand
    // over; one of too many points leaves the last outline that fitted.
    if (flat.empty())
        m_outline.clear();
    // A text that is too long keeps the old outline, but paintEvent shows the message instead of
    // it.
    if (flat.size() > std::size_t(kMaxOutline)) {
        m_bTooLong = true;
        m_nFitting = fittingLength(m_strFamily, style);
        return;
    }
    if (flat.empty())
        return;
    m_outline = std::move(flat);
    m_bounds = BoundsOf(m_outline);
    m_bShowing = true;
}

// Binary search over prefix lengths. The empty prefix is taken to fit and the full text is known
// not to fit. For a 10-character text that fits up to 6: the search tries 5, which fits, then 7,
// which does not, then 6, which fits, and returns 6.
int CImageStatic::fittingLength(const QString& family, int style) const
{
    // An outline grows with every character: search for the longest start.
    int fits = 0, tooLong = int(m_strText.size());
    while (tooLong - fits > 1) {
        const int mid = (fits + tooLong) / 2;
        const QPainterPath path = TextPath(m_strText.left(mid), family, style, m_nEmSize);
        if (FlattenPath(path, m_nFlatness / 100.0, kMaxOutline).size() > std::size_t(kMaxOutline))
            tooLong = mid;
        else
            fits = mid;
    }
    return fits;
}

void CImageStatic::SetLaserText(const QString& text, const QString& folder, double spacing)
{
    m_bLaser = true;
    // Laid out by the text tool itself, at the size it sets laser text.
    LaserTextLayout layout = CTextTool::LayOutLaserFont(text, folder, spacing, 1.0, 1.0, 0, 0);
    m_laser = std::move(layout.points);
    // A missing font outranks a missing glyph; the note is shown even when some points were laid
    // out.
    if (!hasLaserFontGlyphs(folder))
        m_strNote = QStringLiteral("No laser font in this folder");
    else if (!layout.error.isEmpty())
        m_strNote =
            QStringLiteral("No glyph for \"%1\"").arg(QString::fromUcs4(&layout.failedChar, 1));
    else
        m_strNote.clear();
    update();
}

void CImageStatic::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    dc.fillRect(rect(), Qt::black);
    dc.setRenderHint(QPainter::Antialiasing);
    if (m_bLaser) {
        paintLaserText(dc);
        return;
    }
    if (m_bTooLong) {
        dc.setPen(Qt::white);
        dc.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                    QStringLiteral("The text is too long: only its first %1 of %2 characters "
                                   "fit into an outline of %3 points.")
                        .arg(m_nFitting)
                        .arg(m_strText.size())
                        .arg(kMaxOutline));
        return;
    }
    if (!m_bShowing)
        return;
    // Centred about a fixed spot of the control; the outline keeps its raw
    // coordinates, the offset is for the drawing only.
    const QPointF offset(224 - m_bounds.width / 2, 110 - m_bounds.height / 2);
    QPointF pen, figureStart;
    for (std::size_t i = 0; i < m_outline.size(); ++i) {
        const OutlinePoint& q = m_outline[i];
        const QPointF p = QPointF(q.x, q.y) + offset;
        // A point that starts a figure is reached by a grey jump line from the previous point.
        const bool starts = (q.type & PathPoint::TypeMask) == PathPoint::Start;
        dc.setPen(m_penPoint);
        dc.drawRect(QRectF(p.x() - 3, p.y() - 3, 6, 6));
        if (i > 0) {
            dc.setPen(starts ? m_penJump : m_penOutline);
            dc.drawLine(pen, p);
        }
        if (starts)
            figureStart = p;
        // A closing point draws a white line back to its figure's first point, and the next line
        // then starts from there.
        if (q.type & PathPoint::CloseSubpath) {
            dc.setPen(m_penOutline);
            dc.drawLine(p, figureStart);
            pen = figureStart;
        } else {
            pen = p;
        }
    }
}

void CImageStatic::paintLaserText(QPainter& dc)
{
    // The points are drawn inside the frame with a 10-pixel margin on each side.
    const QRectF area = QRectF(rect()).adjusted(10, 10, -10, -10);
    if (!m_laser.empty()) {
        double minX = m_laser.front().x, maxX = minX, minY = m_laser.front().y, maxY = minY;
        for (const LaserTextPoint& q : m_laser) {
            minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
        }
        // At the tool's pixel size, smaller only where the text would not fit.
        double scale = 1;
        // The scale only ever shrinks: 600 units wide in a 380-pixel area gives 0.633, and the
        // smaller of the width and height ratios wins.
        if (maxX - minX > area.width())
            scale = area.width() / (maxX - minX);
        if (maxY - minY > area.height())
            scale = std::min(scale, area.height() / (maxY - minY));
        // The middle of the points' bounding box is mapped onto the centre of the area.
        const QPointF middle((minX + maxX) / 2, (minY + maxY) / 2);
        QPointF pen;
        for (std::size_t i = 0; i < m_laser.size(); ++i) {
            const QPointF p =
                area.center() + (QPointF(m_laser[i].x, m_laser[i].y) - middle) * scale;
            dc.setPen(m_penPoint);
            dc.drawRect(QRectF(p.x() - 3, p.y() - 3, 6, 6));
            if (i > 0) {
                dc.setPen(m_laser[i].blank ? m_penJump : m_penOutline);
                dc.drawLine(pen, p);
            }
            pen = p;
        }
    }
    if (!m_strNote.isEmpty()) {
        dc.setPen(m_penJump.color().lighter(150));
        // The note is centred in the frame when there are no points, and sits at the bottom
        // otherwise.
        const Qt::Alignment where = m_laser.empty() ? Qt::AlignVCenter : Qt::AlignBottom;
        dc.drawText(QRectF(rect()).adjusted(4, 4, -4, -4), Qt::AlignHCenter | where, m_strNote);
    }
}
