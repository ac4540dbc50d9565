#include "editor/tools/CStarTool.h"

#include "editor/dialogs/ToolCountDialogs.h"
#include "platform/Profile.h"

#include <QDialog>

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

void CStarTool::EditOptions()
{
    CStarToolDlg dlg;
    dlg.m_nPrePoints = m_nPrePoints;
    dlg.m_nCorners = m_nCorners;
    dlg.m_nPostPoints = m_nPostPoints;
    dlg.m_nPostBlankOFF = m_nPostBlankOFF;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    m_nPrePoints = dlg.m_nPrePoints;
    m_nCorners = dlg.m_nCorners;
    m_nPostPoints = dlg.m_nPostPoints;
    m_nPostBlankOFF = dlg.m_nPostBlankOFF;
}
