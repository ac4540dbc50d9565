#pragma once
// Duplicates the selection at the press and moves the duplicate by the drag.
// The copies are appended to the picture (the beam jumps dark to the first
// of them) and become the selection; the originals are deselected. The
// duplication happens at the press; the move is undone on its own.

#include "editor/tools/CMoveTool.h"

class CCopyTool : public CMoveTool {
public:
    CCopyTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
};
