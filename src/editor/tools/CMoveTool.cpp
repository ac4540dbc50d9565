#include "editor/tools/CMoveTool.h"

CMoveTool::CMoveTool()
{
    m_nCursor = 162;
}

void CMoveTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CMoveTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CMoveTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}
