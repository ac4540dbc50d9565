#include "editor/tools/CSelectTool.h"

CSelectTool::CSelectTool()
{
    m_nCursor = 154;
}

void CSelectTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CSelectTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CSelectTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CSelectTool::OnKeyDown(EditorDocument*, CTOLVANView*, unsigned, unsigned, unsigned) {}

void CSelectTool::OnKeyUp(EditorDocument*, CTOLVANView*, unsigned, unsigned, unsigned) {}
