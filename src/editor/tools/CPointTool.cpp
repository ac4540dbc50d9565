#include "editor/tools/CPointTool.h"

#include "editor/dialogs/ToolCountDialogs.h"
#include "platform/Profile.h"

#include <QDialog>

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

void CPointTool::EditOptions()
{
    CPointToolDlg dlg;
    dlg.m_nRepeats = m_nRepeats;
    dlg.m_nPostBlankOFF = m_nPostBlankOFF;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    m_nRepeats = dlg.m_nRepeats;
    m_nPostBlankOFF = dlg.m_nPostBlankOFF;
}
