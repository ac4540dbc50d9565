#pragma once
// Selects points by dragging a frame: a left frame activates the points of
// the current layer inside it, a right frame deactivates them, and with
// Control held at the release only points on the cursor's depth plane take
// part. A press with Control held toggles the one point nearest to the
// pointer instead.

#include "editor/CTool.h"

class CSelectTool : public CTool {
public:
    CSelectTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;

    // Inverts the frame from the press position to (x, y) and remembers the
    // corner, so that the same call at m_ptLast erases it.
    void DrawDragRect(CTOLVANView* pView, int x, int y);

    QPoint m_ptLast; // the frame's corner last drawn
};
