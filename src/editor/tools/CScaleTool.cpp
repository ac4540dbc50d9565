/*
 * Scales the selection either alike on all axes about the 3D point under the press, or on the
 * view's plane about the press position. The press handler records that centre and then hands over
 * to the shared drag handling, whose ApplyDrag hook reaches ScaleByDrag.
 */
#include "editor/tools/CScaleTool.h"

#include "editor/CTOLVANView.h"
#include "editor/EditorDocument.h"

#include <cmath>

CScaleTool::CScaleTool()
{
    m_nCursor = 164;
}

void CScaleTool::ScaleByDrag(CTOLVANView* pView, unsigned flags, int x, int y, C3DObject& picture)
{
    double us, vs, up, vp;
    pView->ScreenToNormalized(m_ptStart.x(), m_ptStart.y(), us, vs);
    pView->ScreenToNormalized(x, y, up, vp);
    if (flags & MK_RBUTTON) {
        // The factors depend only on where the pointer is: normalized 0.75 gives 1 and 0.5 gives
        // 0.
        picture.ScaleActivePlane(pView->m_nProjection, (up - 0.5) * 4, (vp - 0.5) * 4, us, vs);
    } else {
        // A normalized drag length of 0.25 gives a factor of 1, and 0.5 gives 2.
        const double s = 4 * std::sqrt((us - up) * (us - up) + (vs - vp) * (vs - vp));
        picture.ScaleActive(s, s, s, m_ptCentre.X, m_ptCentre.Y, m_ptCentre.Z);
    }
}

void CScaleTool::OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags,
                              C3DPoint point, QPoint pixel)
{
    // It is stored before the base handler runs, so every ScaleByDrag of this drag uses it.
    m_ptCentre = point; // the fixed point of a uniform scale
    CSelectionDragTool::OnButtonDown(pDoc, pView, flags, point, pixel);
}
