#pragma once
// Recolours points by brushing over them: at the press and at every move
// while a button is held, the point after the one nearest to the pointer
// takes the drawing colour, so the segment that ends there shows it. Every
// step is its own undo step and reaches the laser at once.

#include "editor/CTool.h"

class CBrushPointTool : public CTool {
public:
    CBrushPointTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;

    // One step of the brush at the cursor point.
    void Brush(EditorDocument* pDoc, const C3DPoint& point);

    int m_nPoint = 0; // the point last brushed
};
