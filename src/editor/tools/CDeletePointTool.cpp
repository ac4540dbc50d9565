#include "editor/tools/CDeletePointTool.h"

CDeletePointTool::CDeletePointTool()
{
    m_nCursor = 159;
}

void CDeletePointTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CDeletePointTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CDeletePointTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}
