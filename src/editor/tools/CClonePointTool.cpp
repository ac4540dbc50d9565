#include "editor/tools/CClonePointTool.h"

#include "editor/EditorDocument.h"

CClonePointTool::CClonePointTool()
{
    m_nCursor = 160;
}

void CClonePointTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CClonePointTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CClonePointTool::OnButtonUp(EditorDocument* pDoc, CTOLVANView*, unsigned flags, C3DPoint point,
                                 QPoint)
{
    C3DObject& layer = pDoc->CurrentLayer();
    // An empty layer has no point to clone: the click does nothing.
    if (layer.GetPointCount() == 0)
        return;
    pDoc->SaveUndo();
    const int n = layer.FindNearestPoint(point);
    C3DPoint p;
    layer.GetPoint(n, p);
    if (flags == MK_LBUTTON) {
        layer.InsertPoint(n, p);
    } else {
        C3DPoint q = p;
        q.SetRGB(point.R, point.G, point.B);
        q.Blank = false;
        // An index beyond the count inserts before the last point, as the
        // picture does for any insertion; a full picture takes no more.
        layer.InsertPoint(n + 1, q);
        layer.InsertPoint(n + 2, q);
        for (int k = 3; k <= 22; ++k)
            layer.InsertPoint(n + k, p);
        layer.InsertPoint(n + 23, q);
        layer.InsertPoint(n + 24, q);
    }
    pDoc->RedrawAllViews();
    pDoc->UpdateLaser();
}
