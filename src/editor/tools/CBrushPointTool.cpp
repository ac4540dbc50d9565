#include "editor/tools/CBrushPointTool.h"

#include "editor/EditorDocument.h"

CBrushPointTool::CBrushPointTool()
{
    m_nCursor = 157;
}

void CBrushPointTool::Brush(EditorDocument* pDoc, const C3DPoint& point)
{
    C3DObject& layer = pDoc->CurrentLayer();
    const int count = layer.GetPointCount();
    m_nPoint = layer.FindNearestPoint(point);
    if (m_nPoint < count) {
        layer.SetColor(m_nPoint + 1, point.Color); // held to 63 by the picture
        layer.SetPointRGB(m_nPoint + 1, point.R, point.G, point.B);
    }
    ShowInViews(pDoc, m_rubberBand); // erases the previous marker
    if (count > 0)
        ShowPointMarker(pDoc, layer, m_nPoint);
    pDoc->RedrawAllViews();
    pDoc->UpdateLaser();
}

void CBrushPointTool::OnButtonDown(EditorDocument* pDoc, CTOLVANView*, unsigned, C3DPoint point,
                                   QPoint)
{
    m_bDown = true;
    // A whole stroke is one undo step: a long one would otherwise push the
    // rest of the history out of the ring.
    pDoc->SaveUndo();
    Brush(pDoc, point);
}

void CBrushPointTool::OnMouseMove(EditorDocument* pDoc, CTOLVANView*, unsigned, C3DPoint point,
                                  QPoint)
{
    if (m_bDown)
        Brush(pDoc, point);
}

void CBrushPointTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint)
{
    m_bDown = false;
}
