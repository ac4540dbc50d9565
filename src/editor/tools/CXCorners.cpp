#include "editor/tools/CXCorners.h"

#include "editor/dialogs/ToolCountDialogs.h"
#include "platform/Profile.h"

#include <QDialog>

CXCorners::CXCorners()
{
    m_nCursor = 156;
    m_nPrePoints = Profile::getInt("XCornersTool", "PrePoints", 2);
    m_nPoints = Profile::getInt("XCornersTool", "Points", 40);
    m_nPostPoints = Profile::getInt("XCornersTool", "PostPoints", 2);
    m_nPostBlankOFF = Profile::getInt("XCornersTool", "PostBlankOFF", 6);
    m_nTurns = Profile::getInt("XCornersTool", "Turns", 6);
}

CXCorners::~CXCorners()
{
    Profile::writeInt("XCornersTool", "PrePoints", m_nPrePoints);
    Profile::writeInt("XCornersTool", "Points", m_nPoints);
    Profile::writeInt("XCornersTool", "PostPoints", m_nPostPoints);
    Profile::writeInt("XCornersTool", "PostBlankOFF", m_nPostBlankOFF);
    Profile::writeInt("XCornersTool", "Turns", m_nTurns);
}

void CXCorners::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CXCorners::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CXCorners::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CXCorners::EditOptions()
{
    CEllipseToolDlg dlg;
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
