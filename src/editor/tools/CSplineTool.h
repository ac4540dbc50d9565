#pragma once
// Adds a B-spline arc at the end of the current layer: from the last point,
// pulled toward the press position, ending at the release position. A right
// click adds one blank point instead.

#include "editor/CTool.h"
#include "model/Bspline.h"

class CSplineTool : public CTool {
public:
    CSplineTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;

    // Builds the curve of the three control points and shows it in the views.
    void BuildPreview(EditorDocument* pDoc);

    C3DPoint m_pt1; // start: the layer's last point
    C3DPoint m_pt2; // the press position
    C3DPoint m_pt3; // end: follows the pointer
    CBsplineParams m_params;
};
