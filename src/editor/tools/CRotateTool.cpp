/*
 * Turns the active points of the current layer about the press position by the angle of the drag,
 * with optional stepping of the angle. RotateByDrag is the work behind the ApplyDrag hook that
 * CSelectionDragTool calls.
 */
#include "editor/tools/CRotateTool.h"

#include "editor/CTOLVANView.h"
#include "editor/EditorDocument.h"

#include <cmath>

CRotateTool::CRotateTool()
{
    m_nCursor = 165;
}

double CRotateTool::DragAngle(CTOLVANView* pView, unsigned flags, int x, int y)
{
    double us, vs, up, vp;
    pView->ScreenToNormalized(m_ptStart.x(), m_ptStart.y(), us, vs);
    pView->ScreenToNormalized(x, y, up, vp);
    double angle = VectorAngleDeg(us, vs, up, vp);
    // Control truncates toward zero before flooring to tens, while Shift only floors to fives. For
    // example, 47.5 becomes 40 with Control and 45 with Shift.
    if (flags & MK_CONTROL)
        angle = std::floor(std::trunc(angle) / 10) * 10;
    else if (flags & MK_SHIFT)
        angle = std::floor(angle / 5) * 5;
    return angle;
}

void CRotateTool::RotateByDrag(CTOLVANView* pView, unsigned flags, int x, int y, C3DObject& picture)
{
    const double angle = DragAngle(pView, flags, x, y);
    double us, vs;
    pView->ScreenToNormalized(m_ptStart.x(), m_ptStart.y(), us, vs);
    picture.RotateActive(pView->m_nProjection, angle, us, vs);
}
