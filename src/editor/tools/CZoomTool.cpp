/*
 * Zooms only when a button is released; pressing and moving do nothing.
 */
#include "editor/tools/CZoomTool.h"

#include "editor/CTOLVANView.h"
#include "platform/Raster.h"

CZoomTool::CZoomTool()
{
    m_nCursor = 104;
}

void CZoomTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CZoomTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CZoomTool::OnButtonUp(EditorDocument*, CTOLVANView* pView, unsigned flags, C3DPoint,
                           QPoint pixel)
{
    double u, v;
    // The pointer's place as a fraction of the view, taken before the resize.
    pView->ScreenToNormalized(pixel.x(), pixel.y(), u, v);
    const int d = (flags & MK_LBUTTON) ? 50 : -50;
    QSize size = pView->GetViewSize();
    pView->SetViewSize(size.width() + d, size.height() + d);
    size = pView->GetViewSize();
    // Scrolls so that the same fraction of the new size lands under the pointer again. For
    // example: width 1000, u 0.3, pointer at x 100; zooming in gives 1050, so the scroll is 315 −
    // 100 = 215.
    pView->ScrollTo(truncToPixel(size.width() * u - pixel.x()),
                    truncToPixel(size.height() * v - pixel.y()));
    pView->Invalidate();
}
