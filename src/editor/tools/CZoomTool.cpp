#include "editor/tools/CZoomTool.h"

CZoomTool::CZoomTool()
{
    m_nCursor = 104;
}

void CZoomTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CZoomTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CZoomTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}
