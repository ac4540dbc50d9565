#include "editor/tools/CFreehandTool.h"

#include "platform/Profile.h"

CFreehandTool::CFreehandTool()
{
    m_nCursor = 157;
    m_nPostBlankOFF = Profile::getInt("FreehandTool", "PostBlankOFF", 6);
    m_nPostBlankON = Profile::getInt("FreehandTool", "PostBlankON", 6);
}

void CFreehandTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CFreehandTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CFreehandTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}
