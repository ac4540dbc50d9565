#include "editor/tools/CPointTool.h"

#include "platform/Profile.h"

CPointTool::CPointTool()
{
    m_nCursor = 157;
    m_nRepeats = Profile::getInt("PointTool", "Repeats", 15);
    m_nPostBlankOFF = Profile::getInt("PointTool", "PostBlankOFF", 6);
}

CPointTool::~CPointTool()
{
    Profile::writeInt("PointTool", "Repeats", m_nRepeats);
    Profile::writeInt("PointTool", "PostBlankOFF", m_nPostBlankOFF);
}

void CPointTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CPointTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CPointTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}
