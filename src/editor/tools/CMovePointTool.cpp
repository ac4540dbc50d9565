/*
 * Lets a press take hold of the current layer's point nearest the cursor, moves that point to
 * every cursor position while the button is held, and sends the result to the laser at the
 * release. m_bDown is set only when the layer has a point, so a press on an empty layer leaves the
 * move and release handlers doing nothing. The undo snapshot is taken once, at the press.
 */
#include "editor/tools/CMovePointTool.h"

#include "editor/EditorDocument.h"

CMovePointTool::CMovePointTool()
{
    m_nCursor = 163;
}

void CMovePointTool::OnButtonDown(EditorDocument* pDoc, CTOLVANView*, unsigned, C3DPoint point,
                                  QPoint)
{
    // An empty layer has no point to take hold of.
    const C3DObject& layer = pDoc->CurrentLayer();
    if (layer.GetPointCount() == 0)
        return;
    m_bDown = true;
    pDoc->SaveUndo();
    m_nPoint = layer.FindNearestPoint(point);
    ShowPointMarker(pDoc, layer, m_nPoint);
}

void CMovePointTool::OnMouseMove(EditorDocument* pDoc, CTOLVANView*, unsigned, C3DPoint point,
                                 QPoint)
{
    if (!m_bDown)
        return;
    C3DObject& layer = pDoc->CurrentLayer();
    layer.SetX(m_nPoint, point.X);
    layer.SetY(m_nPoint, point.Y);
    layer.SetZ(m_nPoint, point.Z);
    ShowInViews(pDoc, m_rubberBand); // erases the marker
    ShowPointMarker(pDoc, layer, m_nPoint);
}

void CMovePointTool::OnButtonUp(EditorDocument* pDoc, CTOLVANView*, unsigned, C3DPoint, QPoint)
{
    if (!m_bDown)
        return;
    m_bDown = false;
    // The same call that erased the marker during the move erases the last one here, before the
    // full redraw.
    ShowInViews(pDoc, m_rubberBand);
    pDoc->RedrawAllViews();
    pDoc->UpdateLaser();
}
