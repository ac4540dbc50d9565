#include "editor/CFigureDragTool.h"

#include "editor/EditorDocument.h"

#include <memory>

void CFigureDragTool::OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags,
                                   C3DPoint, QPoint pixel)
{
    if (m_bDown)
        ShowInViews(pDoc, m_rubberBand); // a second button: the old preview goes
    m_bDown = true;
    m_ptStart = pixel;
    auto preview = std::make_unique<C3DObject>();
    BuildFigure(pView, flags, m_ptStart, pixel, *preview);
    ShowInViews(pDoc, *preview);
}

void CFigureDragTool::OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags,
                                  C3DPoint, QPoint pixel)
{
    if (!m_bDown)
        return;
    auto preview = std::make_unique<C3DObject>();
    BuildFigure(pView, flags, m_ptStart, pixel, *preview);
    ShowInViews(pDoc, m_rubberBand);
    ShowInViews(pDoc, *preview);
}

void CFigureDragTool::OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint,
                                 QPoint pixel)
{
    if (!m_bDown)
        return;
    m_bDown = false;
    pDoc->SaveUndo();
    ShowInViews(pDoc, m_rubberBand);
    BuildFigure(pView, flags, m_ptStart, pixel, pDoc->CurrentLayer());
    pDoc->RedrawAllViews();
    pDoc->UpdateLaser();
}
