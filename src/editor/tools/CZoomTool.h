#pragma once
// Zooms the view by 50 pixels a click, in with the left button and out with
// the right, keeping the picture point under the pointer where it is.

#include "editor/CTool.h"

class CZoomTool : public CTool {
public:
    CZoomTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;
};
