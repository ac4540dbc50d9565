#include "editor/tools/CSelectGroupTool.h"

#include "editor/EditorDocument.h"

CSelectGroupTool::CSelectGroupTool()
{
    m_nCursor = 158;
}

void CSelectGroupTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CSelectGroupTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CSelectGroupTool::OnButtonUp(EditorDocument* pDoc, CTOLVANView*, unsigned flags,
                                  C3DPoint point, QPoint)
{
    pDoc->SaveUndo();
    C3DObject& layer = pDoc->CurrentLayer();
    const int count = layer.GetPointCount();
    const bool value = (flags & MK_LBUTTON) != 0;
    if (count > 0) {
        // Back to the blank point that opens the run (0 when the picture
        // starts lit), then forward to the last point before the next blank
        // point or the end of the picture.
        int i = layer.FindNearestPoint(point);
        while (i >= 1 && !layer.IsBlank(i))
            --i;
        if (i >= 1)
            layer.SetActive(i, value);
        for (++i; i <= count && !layer.IsBlank(i); ++i)
            layer.SetActive(i, value);
    }
    pDoc->RedrawAllViews();
}
