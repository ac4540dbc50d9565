#pragma once

#include "editor/CTool.h"

class CSelectTool : public CTool {
public:
    CSelectTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
    void OnKeyDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned key, unsigned repeat, unsigned keyFlags) override;
    void OnKeyUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned key, unsigned repeat, unsigned keyFlags) override;
};
