#pragma once
// The drag protocol of the figure tools (rectangle, ellipse, spiral,
// X-corners): the press starts the figure, every move shows it as an XOR
// preview, the release adds it to the current layer as one undo step. A
// second button pressed during a drag erases the old preview and starts again.

#include "editor/CTool.h"

class CFigureDragTool : public CTool {
public:
    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;

    // Appends the figure spanned from the press pixel to the pointer.
    virtual void BuildFigure(CTOLVANView* pView, unsigned flags, QPoint start, QPoint pointer,
                             C3DObject& target) = 0;
};
