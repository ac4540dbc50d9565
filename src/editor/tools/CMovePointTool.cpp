#include "editor/tools/CMovePointTool.h"

CMovePointTool::CMovePointTool()
{
    m_nCursor = 163;
}

void CMovePointTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CMovePointTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CMovePointTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}
