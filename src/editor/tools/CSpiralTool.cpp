#include "editor/tools/CSpiralTool.h"

#include "editor/dialogs/ToolCountDialogs.h"
#include "platform/Profile.h"

#include <QDialog>

CSpiralTool::CSpiralTool()
{
    m_nCursor = 156;
    m_nPrePoints = Profile::getInt("SpiralTool", "PrePoints", 2);
    m_nPoints = Profile::getInt("SpiralTool", "Points", 100);
    m_nPostPoints = Profile::getInt("SpiralTool", "PostPoints", 2);
    m_nPostBlankOFF = Profile::getInt("SpiralTool", "PostBlankOFF", 6);
    m_nTurns = Profile::getInt("SpiralTool", "Turns", 6);
}

CSpiralTool::~CSpiralTool()
{
    Profile::writeInt("SpiralTool", "PrePoints", m_nPrePoints);
    Profile::writeInt("SpiralTool", "Points", m_nPoints);
    Profile::writeInt("SpiralTool", "PostPoints", m_nPostPoints);
    Profile::writeInt("SpiralTool", "PostBlankOFF", m_nPostBlankOFF);
    Profile::writeInt("SpiralTool", "Turns", m_nTurns);
}

void CSpiralTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CSpiralTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CSpiralTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CSpiralTool::EditOptions()
{
    CSpiralToolDlg dlg;
    dlg.m_nPrePoints = m_nPrePoints;
    dlg.m_nPoints = m_nPoints;
    dlg.m_nPostPoints = m_nPostPoints;
    dlg.m_nPostBlankOFF = m_nPostBlankOFF;
    dlg.m_nTurns = m_nTurns;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    m_nPrePoints = dlg.m_nPrePoints;
    m_nPoints = dlg.m_nPoints;
    m_nPostPoints = dlg.m_nPostPoints;
    m_nPostBlankOFF = dlg.m_nPostBlankOFF;
    m_nTurns = dlg.m_nTurns;
}
