/*
 * Builds the rectangle outline for the figure-drag base class from the drag's start pixel and the
 * pointer pixel, turning each corner into a layer point through the view. The repeat count is
 * loaded from the profile at construction, edited through the dialog and saved at destruction.
 */
#include "editor/tools/CRectangleTool.h"

#include "editor/CTOLVANView.h"
#include "editor/EditorDocument.h"
#include "editor/dialogs/ToolCountDialogs.h"
#include "platform/Profile.h"

#include <QDialog>

#include <algorithm>
#include <cstdlib>
#include <memory>

CRectangleTool::CRectangleTool()
{
    m_nCursor = 155;
    m_nRepeats = ToolCount::fromProfile("RectangleTool", "Repeats", 8, ToolCount::kRepeats);
}

CRectangleTool::~CRectangleTool()
{
    Profile::writeInt("RectangleTool", "Repeats", m_nRepeats);
}

void CRectangleTool::BuildFigure(CTOLVANView* pView, unsigned flags, QPoint start, QPoint pointer,
                                 C3DObject& target)
{
    // Without a view no corner can be converted, so nothing is appended.
    if (!pView)
        return;
    const int ax = start.x(), ay = start.y();
    int bx = pointer.x(), by = pointer.y();
    if (flags & MK_LBUTTON) {
        // A square on the shorter side, toward the pointer's quadrant.
        const int m = std::min(std::abs(bx - ax), std::abs(by - ay));
        // Example: start (10,10) and pointer (40,25) give m = 15, so the far corner becomes
        // (25,25). A pointer level with the start on either axis gives m = 0 and falls to the last
        // branch, which puts the far corner on the start.
        if (bx > ax && by > ay)
            bx = ax + m, by = ay + m;
        else if (bx > ax && by < ay)
            bx = ax + m, by = ay - m;
        else if (bx < ax && by < ay)
            bx = ax - m, by = ay - m;
        else
            bx = ax - m, by = ay + m;
    }
    // A repeat count beyond what a point can hold is held to 0..15.
    const int repeats = std::clamp(m_nRepeats, 0, 15);
    C3DPoint p;
    pView->ScreenToPoint(ax, ay, p);
    p.Blank = true;
    // The start corner goes in blank, so the beam arrives there dark.
    target.AppendPoint(p);
    const QPoint corners[] = {{bx, ay}, {bx, by}, {ax, by}};
    for (const QPoint& c : corners) {
        pView->ScreenToPoint(c.x(), c.y(), p);
        p.Repeats = repeats;
        target.AppendPoint(p);
    }
    // A fifth point back on the start corner closes the outline.
    pView->ScreenToPoint(ax, ay, p);
    target.AppendPoint(p);
}

void CRectangleTool::EditOptions()
{
    CRectangleToolDlg dlg;
    dlg.m_nRepeats = m_nRepeats;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    m_nRepeats = dlg.m_nRepeats;
}
