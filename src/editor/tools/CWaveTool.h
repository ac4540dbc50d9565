#pragma once

#include "editor/CTool.h"

class CWaveTool : public CTool {
public:
    CWaveTool();
    ~CWaveTool() override;

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnActivate() override;

    int m_nPrePoints = 2;
    int m_nPoints = 40;
    int m_nPostPoints = 2;
    int m_nPostBlankOFF = 6;
};
