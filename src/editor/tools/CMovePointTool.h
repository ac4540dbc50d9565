#pragma once
// Drags the point nearest to the press to the pointer; the point takes all
// three coordinates of the cursor. The whole drag is one undo step and
// reaches the laser at the release.

#include "editor/CTool.h"

class CMovePointTool : public CTool {
public:
    CMovePointTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;

    int m_nPoint = 0; // the point being dragged
};
