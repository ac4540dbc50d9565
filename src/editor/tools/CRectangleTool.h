#pragma once

#include "editor/CTool.h"

class CRectangleTool : public CTool {
public:
    CRectangleTool();
    ~CRectangleTool() override;

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    // The tool's option dialog; the values change only on OK.
    void EditOptions();

    int m_nRepeats = 8;
};
