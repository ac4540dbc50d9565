/*
 * Each move makes the layer's point nearest to the pointer the current point; press and release do
 * nothing.
 */
#include "editor/tools/CActivePointTool.h"

#include "editor/EditorDocument.h"

CActivePointTool::CActivePointTool()
{
    m_nCursor = 130;
}

void CActivePointTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CActivePointTool::OnMouseMove(EditorDocument* pDoc, CTOLVANView*, unsigned, C3DPoint point,
                                   QPoint)
{
    C3DObject& layer = pDoc->CurrentLayer();
    if (layer.GetPointCount() == 0)
        return;
    const int n = layer.FindNearestPoint(point);
    // Staying on the same point returns early, so motion over one point refreshes nothing and
    // causes no redraw.
    if (n == layer.m_nCurrent)
        return;
    layer.SetCurrentPoint(n);
    if (pDoc->IsActivePointWindowOpen())
        pDoc->RefreshActivePointWindow();
    pDoc->RedrawAllViews();
}

void CActivePointTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}
