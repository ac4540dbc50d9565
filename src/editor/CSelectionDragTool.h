#pragma once
// The drag protocol of the scale and rotate tools: the press copies the
// layer and previews the selection changed by the drag in the one view, every
// move previews it again, the release changes the layer itself as one undo
// step.

#include "editor/CTool.h"

class CSelectionDragTool : public CTool {
public:
    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;

    // Changes the active points of the picture by the drag from m_ptStart to
    // the pixel (x, y).
    virtual void ApplyDrag(CTOLVANView* pView, unsigned flags, int x, int y,
                           C3DObject& picture) = 0;
};
