#pragma once

#include "editor/CTool.h"

class CFreehandTool : public CTool {
public:
    CFreehandTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;

    int m_nPostBlankOFF = 6;
    int m_nPostBlankON = 6;
};
