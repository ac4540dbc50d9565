#pragma once

#include "editor/CTool.h"

class CEllipseTool : public CTool {
public:
    CEllipseTool();
    ~CEllipseTool() override;

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    // The tool's option dialog; the values change only on OK.
    void EditOptions();

    int m_nPrePoints = 3;
    int m_nPoints = 50;
    int m_nPostPoints = 3;
    int m_nPostBlankOFF = 3;
};
