#pragma once
// Moves the selection (the active points of the current layer) by dragging
// on the view's plane. Both ends of the drag snap to the grid when the view
// snaps. While the button is held the moved selection, with one neighbour on
// each side, is previewed in the view; the picture changes at the release,
// as one undo step.

#include "editor/CTool.h"

class CMoveTool : public CTool {
public:
    CMoveTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;

    // Moves the active points of the picture by the drag from m_ptStart to
    // the pixel (x, y), on the view's plane.
    void MoveByDrag(CTOLVANView* pView, int x, int y, C3DObject& picture);
};
