#pragma once

#include "editor/tools/CMoveTool.h"

class CCopyTool : public CMoveTool {
public:
    CCopyTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point, QPoint pixel) override;
};
