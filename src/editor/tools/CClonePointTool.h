#pragma once
// Clones the point nearest to the pointer at the release. A plain left click
// doubles the point; any other click inserts 24 points after it at the same
// place: two lit in the drawing colour, twenty copies of the point, and two
// more in the drawing colour, so the beam dwells there and shows the colour.

#include "editor/CTool.h"

class CClonePointTool : public CTool {
public:
    CClonePointTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;
};
