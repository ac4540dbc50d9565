#pragma once

#include "editor/CTool.h"

class CSpiralTool : public CTool {
public:
    CSpiralTool();
    ~CSpiralTool() override;

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    // The tool's option dialog; the values change only on OK.
    void EditOptions();

    int m_nPrePoints = 2;
    int m_nPoints = 100;
    int m_nPostPoints = 2;
    int m_nPostBlankOFF = 6;
    int m_nTurns = 6;
};
