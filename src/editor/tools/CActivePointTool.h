#pragma once
// Makes the point nearest to the pointer the current point as the pointer
// moves, with or without a button, and shows it in the active-point window
// when that is open (which then hands over to the select tool).

#include "editor/CTool.h"

class CActivePointTool : public CTool {
public:
    CActivePointTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;
};
