#include "editor/tools/CEllipseTool.h"

#include "editor/dialogs/ToolCountDialogs.h"
#include "platform/Profile.h"

#include <QDialog>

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

void CEllipseTool::EditOptions()
{
    CEllipseToolDlg dlg;
    dlg.m_nPrePoints = m_nPrePoints;
    dlg.m_nPoints = m_nPoints;
    dlg.m_nPostPoints = m_nPostPoints;
    dlg.m_nPostBlankOFF = m_nPostBlankOFF;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    m_nPrePoints = dlg.m_nPrePoints;
    m_nPoints = dlg.m_nPoints;
    m_nPostPoints = dlg.m_nPostPoints;
    m_nPostBlankOFF = dlg.m_nPostBlankOFF;
}
