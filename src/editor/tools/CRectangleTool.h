#pragma once
// Draws a rectangle by dragging from one corner to the opposite one: a left
// drag makes a square on the shorter side of the drag, a right drag follows
// the pointer. The beam jumps dark to the start corner and dwells on the
// other three corners.

#include "editor/CFigureDragTool.h"

class CRectangleTool : public CFigureDragTool {
public:
    CRectangleTool();
    ~CRectangleTool() override;

    // Appends the outline from the start corner to the pointer's corner.
    void BuildFigure(CTOLVANView* pView, unsigned flags, QPoint start, QPoint pointer,
                     C3DObject& target) override;
    // The tool's option dialog; the values change only on OK.
    void EditOptions();

    int m_nRepeats = 8; // dwell on each of the three far corners
};
