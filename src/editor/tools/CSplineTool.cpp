/*
 * Builds a B-spline arc from the current layer's last point, pulled toward the press position, to
 * the pointer. While the button is held the arc is previewed with ShowInViews, and at the release
 * m_rubberBand, the last preview shown, is appended to the layer. Each move erases the shown
 * preview before building the next one, so the show calls must come in pairs.
 */
#include "editor/tools/CSplineTool.h"

#include "editor/EditorDocument.h"

#include <memory>

CSplineTool::CSplineTool()
{
    m_nCursor = 190;
}

void CSplineTool::BuildPreview(EditorDocument* pDoc)
{
    auto preview = std::make_unique<C3DObject>();
    // A right press makes m_pt3 blank, and the preview is then that single point.
    if (m_pt3.Blank) {
        preview->AppendPoint(m_pt3);
    } else {
        auto control = std::make_unique<C3DObject>();
        control->AppendPoint(m_pt1);
        control->AppendPoint(m_pt2);
        control->AppendPoint(m_pt3);
        // On an empty layer no curve is built, and the preview is only the end point.
        if (pDoc->CurrentLayer().GetPointCount() > 0)
            m_params.BsplineCurveByLength(*control, *preview);
        preview->AppendPoint(m_pt3);
    }
    ShowInViews(pDoc, *preview);
}

void CSplineTool::OnButtonDown(EditorDocument* pDoc, CTOLVANView*, unsigned flags, C3DPoint point,
                               QPoint)
{
    m_bDown = true;
    point.Blank = (flags & MK_RBUTTON) != 0;
    m_pt1 = point;
    // m_pt1 is first set to the press point, then GetLastPoint is asked to fill it from the layer.
    pDoc->CurrentLayer().GetLastPoint(m_pt1);
    m_pt2 = point;
    m_pt3 = point;
    BuildPreview(pDoc);
}

void CSplineTool::OnMouseMove(EditorDocument* pDoc, CTOLVANView*, unsigned flags, C3DPoint point,
                              QPoint)
{
    // During a right drag the preview stays the single blank point from the press.
    if (!m_bDown || (flags & MK_RBUTTON))
        return;
    ShowInViews(pDoc, m_rubberBand); // erases the preview on screen
    // The end point snaps to a nearby layer point within g_dLineDistance.
    pDoc->CurrentLayer().SnapToNearestPoint(g_dLineDistance, point);
    m_pt3 = point;
    BuildPreview(pDoc);
}

void CSplineTool::OnButtonUp(EditorDocument* pDoc, CTOLVANView*, unsigned, C3DPoint, QPoint)
{
    if (!m_bDown)
        return;
    m_bDown = false;
    // Undo is saved only at the release, so the whole arc is one undo step.
    pDoc->SaveUndo();
    pDoc->CurrentLayer().Append(m_rubberBand);
    pDoc->RedrawAllViews();
    pDoc->UpdateLaser();
}
