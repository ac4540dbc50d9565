#include "editor/dialogs/TextOutline.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Subdivisions of one curve are bounded so that a tiny tolerance or a
// degenerate curve cannot recurse without end: 2^16 segments at most.
constexpr int kMaxDepth = 16;

double distanceToLine(QPointF p, QPointF a, QPointF b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = std::hypot(dx, dy);
    if (length < 1e-12)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    return std::abs((p.x() - a.x()) * dy - (p.y() - a.y()) * dx) / length;
}

// Appends the points of the cubic curve p0..p3 after p0. The curve never
// strays further from its chord than 3/4 of its control points' distance
// from it, so a curve is drawn as its chord once that bound is within the
// tolerance; otherwise it is split in half (de Casteljau) and each half is
// flattened in turn.
void flattenCubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double tolerance, int depth,
                  std::vector<QPointF>& out)
{
    const double d = std::max(distanceToLine(p1, p0, p3), distanceToLine(p2, p0, p3));
    if (depth >= kMaxDepth || 0.75 * d <= tolerance) {
        out.push_back(p3);
        return;
    }
    const QPointF p01 = (p0 + p1) / 2, p12 = (p1 + p2) / 2, p23 = (p2 + p3) / 2;
    const QPointF p012 = (p01 + p12) / 2, p123 = (p12 + p23) / 2;
    const QPointF mid = (p012 + p123) / 2;
    flattenCubic(p0, p01, p012, mid, tolerance, depth + 1, out);
    flattenCubic(mid, p123, p23, p3, tolerance, depth + 1, out);
}

void emitFigure(const std::vector<QPointF>& figure, std::vector<OutlinePoint>& out)
{
    std::size_t n = figure.size();
    if (n < 2)
        return;
    const bool closed = figure.front() == figure.back();
    if (closed)
        --n;
    for (std::size_t i = 0; i < n; ++i) {
        OutlinePoint p;
        p.x = float(figure[i].x());
        p.y = float(figure[i].y());
        p.type = i == 0 ? PathPoint::Start : PathPoint::Line;
        out.push_back(p);
    }
    if (closed)
        out.back().type |= PathPoint::CloseSubpath;
}

} // namespace

bool FamilyHasStyle(const QString& family, int style)
{
    if (style < StyleRegular || style > StyleBoldItalic)
        return false;
    const bool wantBold = style & StyleBold;
    const bool wantItalic = style & StyleItalic;
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.begin(), styles.end(), [&](const QString& name) {
        const QFont face = QFontDatabase::font(family, name, 12);
        const bool bold = face.weight() >= QFont::DemiBold;
        const bool italic = face.style() != QFont::StyleNormal;
        return bold == wantBold && italic == wantItalic;
    });
}

QPainterPath TextPath(const QString& text, const QString& family, int style, int emSize)
{
    QFont font(family);
    font.setPixelSize(std::max(1, emSize));
    font.setBold(style & StyleBold);
    font.setItalic(style & StyleItalic);
    font.setStyleStrategy(QFont::ForceOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(QPointF(0, QFontMetricsF(font).ascent()), font, text);
    return path;
}

std::vector<OutlinePoint> FlattenPath(const QPainterPath& path, double flatness, std::size_t limit)
{
    const double tolerance = std::isfinite(flatness) ? std::max(flatness, 0.001) : 0.001;
    std::vector<OutlinePoint> out;
    std::vector<QPointF> figure;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        if (out.size() + figure.size() > limit) {
            // Cut short: the open figure goes in as it is, which is enough
            // to tell the caller that the limit was passed.
            for (const QPointF& p : figure)
                out.push_back({float(p.x()), float(p.y()), PathPoint::Line});
            return out;
        }
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            emitFigure(figure, out);
            figure.clear();
            figure.emplace_back(e.x, e.y);
            break;
        case QPainterPath::LineToElement:
            if (figure.empty())
                figure.emplace_back(0, 0);
            figure.emplace_back(e.x, e.y);
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < count) {
                if (figure.empty())
                    figure.emplace_back(0, 0);
                const QPointF p0 = figure.back();
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                flattenCubic(p0, QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(end.x, end.y),
                             tolerance, 0, figure);
            }
            i += 2;
            break;
        case QPainterPath::CurveToDataElement: break; // consumed with its curve
        }
    }
    emitFigure(figure, out);
    return out;
}

OutlineBounds BoundsOf(const std::vector<OutlinePoint>& outline)
{
    OutlineBounds b;
    if (outline.empty())
        return b;
    double minX = outline.front().x, maxX = minX;
    double minY = outline.front().y, maxY = minY;
    for (const OutlinePoint& p : outline) {
        minX = std::min(minX, double(p.x)), maxX = std::max(maxX, double(p.x));
        minY = std::min(minY, double(p.y)), maxY = std::max(maxY, double(p.y));
    }
    b.left = minX, b.top = minY, b.width = maxX - minX, b.height = maxY - minY;
    return b;
}
