#include "editor/tools/CStarTool.h"

#include "platform/Profile.h"

CStarTool::CStarTool()
{
    m_nCursor = 156;
    m_nPrePoints = Profile::getInt("StarTool", "PrePoints", 2);
    m_nCorners = Profile::getInt("StarTool", "Corners", 4);
    m_nPostPoints = Profile::getInt("StarTool", "PostPoints", 2);
    m_nPostBlankOFF = Profile::getInt("StarTool", "PostBlankOFF", 6);
}

CStarTool::~CStarTool()
{
    Profile::writeInt("StarTool", "PrePoints", m_nPrePoints);
    Profile::writeInt("StarTool", "Corners", m_nCorners);
    Profile::writeInt("StarTool", "PostPoints", m_nPostPoints);
    Profile::writeInt("StarTool", "PostBlankOFF", m_nPostBlankOFF);
}

void CStarTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CStarTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CStarTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CStarTool::OnActivate() {}
