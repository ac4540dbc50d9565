#pragma once

#include "editor/CTool.h"

class CStarTool : public CTool {
public:
    CStarTool();
    ~CStarTool() override;

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnActivate() override;
    // The tool's option dialog; the values change only on OK.
    void EditOptions();

    int m_nPrePoints = 2;
    int m_nCorners = 4;
    int m_nPostPoints = 2;
    int m_nPostBlankOFF = 6;
};
