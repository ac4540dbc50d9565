/*
 * Places a dot at each button release: a blank point followed by a lit point at the same position,
 * each with its own repeat count. The two counts are read from the profile when the tool is made,
 * may be changed through the option dialog, and are written back when the tool is destroyed. Press
 * and move do nothing.
 */
#include "editor/tools/CPointTool.h"

#include "editor/EditorDocument.h"
#include "editor/dialogs/ToolCountDialogs.h"
#include "platform/Profile.h"

#include <QDialog>

#include <algorithm>

CPointTool::CPointTool()
{
    m_nCursor = 157;
    m_nRepeats = ToolCount::fromProfile("PointTool", "Repeats", 15, ToolCount::kRepeats);
    m_nPostBlankOFF =
        ToolCount::fromProfile("PointTool", "PostBlankOFF", 6, ToolCount::kPostBlankOFF);
}

CPointTool::~CPointTool()
{
    // Writing in the destructor carries dialog changes over to the next session; the stored values
    // are the unclamped ones.
    Profile::writeInt("PointTool", "Repeats", m_nRepeats);
    Profile::writeInt("PointTool", "PostBlankOFF", m_nPostBlankOFF);
}

// Nothing happens until the release, so a drag places a single dot where the button comes up.
void CPointTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CPointTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CPointTool::OnButtonUp(EditorDocument* pDoc, CTOLVANView*, unsigned, C3DPoint point, QPoint)
{
    // The beam jumps dark to the spot and dwells there lit. Repeats hold
    // 0 to 15, whatever the profile says.
    pDoc->SaveUndo();
    C3DObject& layer = pDoc->CurrentLayer();
    point.Blank = true;
    point.Repeats = std::clamp(m_nPostBlankOFF, 0, 15);
    // Both points share the cursor position; only Blank and Repeats differ between the two
    // appends.
    layer.AppendPoint(point);
    point.Blank = false;
    point.Repeats = std::clamp(m_nRepeats, 0, 15);
    layer.AppendPoint(point);
    pDoc->RedrawAllViews();
    pDoc->UpdateLaser();
}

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
