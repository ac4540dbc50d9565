#pragma once
// Rotates the selection on the view's plane about the press point by the
// direction of the drag: to the right is 0 degrees, down 90. With Control
// the angle goes down to a multiple of 10, with Shift to a multiple of 5.
// The picture changes at the release, as one undo step.

#include "editor/CTool.h"

class CRotateTool : public CTool {
public:
    CRotateTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;

    // The angle in degrees of the drag from m_ptStart to (x, y), stepped by
    // the flags.
    double DragAngle(CTOLVANView* pView, unsigned flags, int x, int y);
    // Rotates the active points of the picture by the drag from m_ptStart to
    // the pixel (x, y).
    void RotateByDrag(CTOLVANView* pView, unsigned flags, int x, int y, C3DObject& picture);
};
