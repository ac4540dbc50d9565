#include "editor/tools/CSelectGroupTool.h"

CSelectGroupTool::CSelectGroupTool()
{
    m_nCursor = 158;
}

void CSelectGroupTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CSelectGroupTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CSelectGroupTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}
