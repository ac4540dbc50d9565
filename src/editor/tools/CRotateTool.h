#pragma once
// Rotates the selection on the view's plane about the press point by the
// direction of the drag: to the right is 0 degrees, down 90. With Control
// the angle goes down to a multiple of 10, with Shift to a multiple of 5.
// The picture changes at the release, as one undo step.

#include "editor/CSelectionDragTool.h"

class CRotateTool : public CSelectionDragTool {
public:
    CRotateTool();

    // The angle in degrees of the drag from m_ptStart to (x, y), stepped by
    // the flags.
    double DragAngle(CTOLVANView* pView, unsigned flags, int x, int y);
    // Rotates the active points of the picture by the drag from m_ptStart to
    // the pixel (x, y).
    void RotateByDrag(CTOLVANView* pView, unsigned flags, int x, int y, C3DObject& picture);
    void ApplyDrag(CTOLVANView* pView, unsigned flags, int x, int y, C3DObject& picture) override
    {
        RotateByDrag(pView, flags, x, y, picture);
    }
};
