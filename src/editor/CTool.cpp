/*
 * Holds the tools' default hooks, which do nothing, and their shared preview helpers. ShowInViews
 * XOR-draws a picture in every view of the document and keeps it as m_rubberBand. ShowPointMarker
 * and PreviewSelection first copy a stretch of points, so that only that stretch is drawn.
 */
#include "editor/CTool.h"

#include "editor/CTOLVANView.h"
#include "editor/EditorDocument.h"

#include <cmath>
#include <memory>
#include <utility>

double g_dLineDistance = 0.01;

void CTool::OnKeyDown(EditorDocument*, CTOLVANView*, unsigned, unsigned, unsigned) {}
void CTool::OnKeyUp(EditorDocument*, CTOLVANView*, unsigned, unsigned, unsigned) {}
void CTool::OnActivate() {}

bool CTool::CancelDrag()
{
    const bool wasDown = m_bDown;
    m_bDown = false;
    return wasDown;
}

void CTool::ShowInViews(EditorDocument* pDoc, const C3DObject& picture)
{
    if (pDoc)
        for (CTOLVANView* view : pDoc->Views())
            view->DrawXorPicture(picture);
    // A picture that already is m_rubberBand is not assigned onto itself.
    if (&picture != &std::as_const(m_rubberBand).get())
        m_rubberBand = picture;
}

void CTool::PreviewSelection(CTOLVANView* pView, const C3DObject& picture)
{
    // With no active point, first reaches kMaxPoints and last reaches 0, so the loop below runs
    // from kMaxPoints - 1 up to 1 and draws an empty picture.
    int first = 1;
    while (!picture.IsActive(first) && first < C3DObject::kMaxPoints)
        ++first;
    int last = picture.GetPointCount();
    while (last > 0 && !picture.IsActive(last))
        --last;
    auto stretch = std::make_unique<C3DObject>();
    for (int i = first - 1; i <= last + 1; ++i) {
        C3DPoint p;
        picture.GetPoint(i, p);
        stretch->AppendPoint(p);
    }
    if (pView)
        pView->DrawXorPicture(*stretch);
}

void CTool::ShowPointMarker(EditorDocument* pDoc, const C3DObject& picture, int n)
{
    auto marker = std::make_unique<C3DObject>();
    for (int i = n - 1; i <= n + 1; ++i) {
        C3DPoint p;
        picture.GetPoint(i, p);
        marker->AppendPoint(p);
    }
    ShowInViews(pDoc, *marker);
}

// asin gives -90 to 90; a vector with dx < 0 is mirrored to 180 - a, and negatives are raised by
// 360. For (0,0) to (0,-1), a = -90, giving 270; for (0,0) to (-1,0), 180. Equal points give 0.
double VectorAngleDeg(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double d = std::sqrt(dx * dx + dy * dy);
    double a = 0;
    if (d != 0) {
        const double s = dy / d;
        // Clamped, because rounding can push dy / d just past 1, outside asin's domain.
        if (s >= 1)
            a = 90;
        else if (s <= -1)
            a = -90;
        else
            a = std::asin(s) * 180 / 3.1416; // the tools' own value of pi
    }
    if (dx < 0)
        a = 180 - a;
    if (a < 0)
        a += 360;
    return a;
}
