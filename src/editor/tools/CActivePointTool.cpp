#include "editor/tools/CActivePointTool.h"

CActivePointTool::CActivePointTool()
{
    m_nCursor = 130;
}

void CActivePointTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CActivePointTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CActivePointTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}
