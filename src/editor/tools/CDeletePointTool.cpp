/*
 * Deletes the layer's point nearest to the release position, saving undo first, then redrawing and
 * updating the laser.
 */
#include "editor/tools/CDeletePointTool.h"

#include "editor/EditorDocument.h"

CDeletePointTool::CDeletePointTool()
{
    m_nCursor = 159;
}

void CDeletePointTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CDeletePointTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CDeletePointTool::OnButtonUp(EditorDocument* pDoc, CTOLVANView*, unsigned, C3DPoint point,
                                  QPoint)
{
    // Undo is saved before the empty check, so a release on an empty layer still leaves an undo
    // step and a redraw.
    pDoc->SaveUndo();
    C3DObject& layer = pDoc->CurrentLayer();
    if (layer.GetPointCount() > 0)
        layer.DeletePoint(layer.FindNearestPoint(point));
    pDoc->RedrawAllViews();
    pDoc->UpdateLaser();
}
