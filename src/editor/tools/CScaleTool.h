#pragma once
// Scales the selection by dragging. With the left button the selection is
// scaled alike on all three axes about the press point: a drag of a quarter
// of the view keeps the size, a shorter one shrinks, a longer one enlarges.
// With the right button it is scaled on the view's plane about the press
// point by factors that follow where the pointer is: -2 at the left (top)
// edge, 0 in the middle, 1 at three quarters, 2 at the right (bottom) edge.
// The picture changes at the release, as one undo step.

#include "editor/CSelectionDragTool.h"

class CScaleTool : public CSelectionDragTool {
public:
    CScaleTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;

    // Scales the active points of the picture by the drag from m_ptStart to
    // the pixel (x, y); the flags choose the rule.
    void ScaleByDrag(CTOLVANView* pView, unsigned flags, int x, int y, C3DObject& picture);
    void ApplyDrag(CTOLVANView* pView, unsigned flags, int x, int y, C3DObject& picture) override
    {
        ScaleByDrag(pView, flags, x, y, picture);
    }

    C3DPoint m_ptCentre; // the cursor point at the press
};
