#pragma once

#include "editor/CTool.h"

class CXCorners : public CTool {
public:
    CXCorners();
    ~CXCorners() override;

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    // The tool's option dialog (shared with the ellipse tool, which has no
    // turns: they pass through it unchanged); the values change only on OK.
    void EditOptions();

    int m_nPrePoints = 2;
    int m_nPoints = 40;
    int m_nPostPoints = 2;
    int m_nPostBlankOFF = 6;
    int m_nTurns = 6;
};
