#include "editor/tools/CCopyTool.h"

#include "editor/EditorDocument.h"

CCopyTool::CCopyTool()
{
    m_nCursor = 162;
}

void CCopyTool::OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags,
                             C3DPoint point, QPoint pixel)
{
    C3DObject& layer = pDoc->CurrentLayer();
    const int count = layer.GetPointCount();
    int selected = 0;
    for (int i = 1; i <= count; ++i)
        selected += layer.IsActive(i) ? 1 : 0;
    // A picture without room for all the copies is left as it is, and no
    // drag starts: half a copy would leave part of the selection behind.
    if (count + selected > C3DObject::kMaxPoints)
        return;
    bool first = true;
    for (int i = 1; i <= count; ++i) {
        if (!layer.IsActive(i))
            continue;
        C3DPoint copy;
        layer.GetPoint(i, copy);
        if (first)
            copy.Blank = true;
        first = false;
        layer.AppendPoint(copy);
        layer.SetActive(i, false);
    }
    CMoveTool::OnButtonDown(pDoc, pView, flags, point, pixel);
}
