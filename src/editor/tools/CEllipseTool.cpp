#include "editor/tools/CEllipseTool.h"

#include "platform/Profile.h"

CEllipseTool::CEllipseTool()
{
    m_nCursor = 156;
    m_nPrePoints = Profile::getInt("EllipseTool", "PrePoints", 3);
    m_nPoints = Profile::getInt("EllipseTool", "Points", 50);
    m_nPostPoints = Profile::getInt("EllipseTool", "PostPoints", 3);
    m_nPostBlankOFF = Profile::getInt("EllipseTool", "PostBlankOFF", 3);
}

CEllipseTool::~CEllipseTool()
{
    Profile::writeInt("EllipseTool", "PrePoints", m_nPrePoints);
    Profile::writeInt("EllipseTool", "Points", m_nPoints);
    Profile::writeInt("EllipseTool", "PostPoints", m_nPostPoints);
    Profile::writeInt("EllipseTool", "PostBlankOFF", m_nPostBlankOFF);
}

void CEllipseTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CEllipseTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CEllipseTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}
