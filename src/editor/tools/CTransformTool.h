#pragma once

#include "editor/CTool.h"

class CTransformTool : public CTool {
public:
    CTransformTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnKeyDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned key, unsigned repeat, unsigned keyFlags) override;
};
