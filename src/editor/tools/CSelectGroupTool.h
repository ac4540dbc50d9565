#pragma once
// Selects (left button) or deselects (right button) the blank-delimited run
// of points around the point nearest to the pointer: from the blank point
// that opens the run up to the point before the next blank point.

#include "editor/CTool.h"

class CSelectGroupTool : public CTool {
public:
    CSelectGroupTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;
};
