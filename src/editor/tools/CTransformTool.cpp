#include "editor/tools/CTransformTool.h"

CTransformTool::CTransformTool()
{
    m_nCursor = 130;
}

void CTransformTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CTransformTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CTransformTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CTransformTool::OnKeyDown(EditorDocument*, CTOLVANView*, unsigned, unsigned, unsigned) {}
