#include "editor/CSelectionDragTool.h"

#include "editor/EditorDocument.h"

void CSelectionDragTool::OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags,
                                      C3DPoint, QPoint pixel)
{
    m_bDown = true;
    m_ptStart = pixel;
    m_rubberBand = pDoc->CurrentLayer();
    ApplyDrag(pView, flags, pixel.x(), pixel.y(), m_rubberBand);
    PreviewSelection(pView, m_rubberBand);
}

void CSelectionDragTool::OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags,
                                     C3DPoint, QPoint pixel)
{
    if (!m_bDown)
        return;
    PreviewSelection(pView, m_rubberBand); // erases the old preview
    m_rubberBand = pDoc->CurrentLayer();
    ApplyDrag(pView, flags, pixel.x(), pixel.y(), m_rubberBand);
    PreviewSelection(pView, m_rubberBand);
}

void CSelectionDragTool::OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags,
                                    C3DPoint, QPoint pixel)
{
    if (!m_bDown)
        return;
    m_bDown = false;
    pDoc->SaveUndo();
    ApplyDrag(pView, flags, pixel.x(), pixel.y(), pDoc->CurrentLayer());
    pDoc->RedrawAllViews();
    pDoc->UpdateLaser();
}
