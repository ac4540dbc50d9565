#include "editor/tools/CBrushPointTool.h"

CBrushPointTool::CBrushPointTool()
{
    m_nCursor = 157;
}

void CBrushPointTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CBrushPointTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CBrushPointTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}
