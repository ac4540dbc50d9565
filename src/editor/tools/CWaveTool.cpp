#include "editor/tools/CWaveTool.h"

#include "platform/Profile.h"

CWaveTool::CWaveTool()
{
    m_nCursor = 156;
    m_nPrePoints = Profile::getInt("WaveToolTool", "PrePoints", 2);
    m_nPoints = Profile::getInt("WaveToolTool", "Points", 40);
    m_nPostPoints = Profile::getInt("WaveToolTool", "PostPoints", 2);
    m_nPostBlankOFF = Profile::getInt("WaveToolTool", "PostBlankOFF", 6);
}

CWaveTool::~CWaveTool()
{
    Profile::writeInt("WaveToolTool", "PrePoints", m_nPrePoints);
    Profile::writeInt("WaveToolTool", "Points", m_nPoints);
    Profile::writeInt("WaveToolTool", "PostPoints", m_nPostPoints);
}

void CWaveTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CWaveTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CWaveTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CWaveTool::OnActivate() {}
