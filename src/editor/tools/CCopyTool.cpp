#include "editor/tools/CCopyTool.h"

CCopyTool::CCopyTool()
{
    m_nCursor = 162;
}

void CCopyTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}
