#include "editor/tools/CRectangleTool.h"

#include "editor/dialogs/ToolCountDialogs.h"
#include "platform/Profile.h"

#include <QDialog>

CRectangleTool::CRectangleTool()
{
    m_nCursor = 155;
    m_nRepeats = Profile::getInt("RectangleTool", "Repeats", 8);
}

CRectangleTool::~CRectangleTool()
{
    Profile::writeInt("RectangleTool", "Repeats", m_nRepeats);
}

void CRectangleTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CRectangleTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CRectangleTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CRectangleTool::EditOptions()
{
    CRectangleToolDlg dlg;
    dlg.m_nRepeats = m_nRepeats;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    m_nRepeats = dlg.m_nRepeats;
}
