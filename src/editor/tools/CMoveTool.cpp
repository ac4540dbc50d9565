/*
 * Moves the active points of the current layer by the grid-snapped drag between the press and the
 * pointer. On each move m_rubberBand is copied afresh from the layer and offset by the whole drag,
 * so offsets never pile up. PreviewSelection is called twice per move: first to erase the old
 * preview, then to draw the new one. Only the release saves undo and moves the real layer.
 */
#include "editor/tools/CMoveTool.h"

#include "editor/CTOLVANView.h"
#include "editor/EditorDocument.h"

CMoveTool::CMoveTool()
{
    m_nCursor = 162;
}

void CMoveTool::MoveByDrag(CTOLVANView* pView, int x, int y, C3DObject& picture)
{
    double up, vp, us, vs;
    // Both ends are turned into normalized view coordinates before subtracting. For example, a
    // drag from (0.25, 0.5) to (0.5, 0.5) moves the points by (0.25, 0).
    pView->PixelToNormalized(x, y, up, vp);
    pView->PixelToNormalized(m_ptStart.x(), m_ptStart.y(), us, vs);
    picture.MoveActive(pView->m_nProjection, up - us, vp - vs);
}

void CMoveTool::OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned, C3DPoint,
                             QPoint pixel)
{
    m_bDown = true;
    m_ptStart = pView->SnapToGrid(pixel);
    // The preview is kept in m_rubberBand, so no further copy of the layer
    // is needed.
    m_rubberBand = pDoc->CurrentLayer();
    // At the press the pointer is the start, so this moves by zero; it only sends the first
    // preview through the same path as the later ones.
    MoveByDrag(pView, m_ptStart.x(), m_ptStart.y(), m_rubberBand);
    PreviewSelection(pView, m_rubberBand);
}

void CMoveTool::OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned, C3DPoint,
                            QPoint pixel)
{
    if (!m_bDown)
        return;
    const QPoint p = pView->SnapToGrid(pixel);
    PreviewSelection(pView, m_rubberBand); // erases the old preview
    m_rubberBand = pDoc->CurrentLayer();
    MoveByDrag(pView, p.x(), p.y(), m_rubberBand);
    PreviewSelection(pView, m_rubberBand);
}

void CMoveTool::OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned, C3DPoint,
                           QPoint pixel)
{
    if (!m_bDown)
        return;
    m_bDown = false;
    pDoc->SaveUndo();
    const QPoint p = pView->SnapToGrid(pixel);
    // The layer is moved from its own state, not from the preview, so the undo copy just saved
    // holds the picture from before the move.
    MoveByDrag(pView, p.x(), p.y(), pDoc->CurrentLayer());
    pDoc->RedrawAllViews();
    pDoc->UpdateLaser();
}
