#pragma once
// Draws a circle (left drag, from the centre out to the pointer) or an
// ellipse whose axes are the drag's extents (right drag). Control halves the
// figure one way round, Shift the other way, both together a quarter. A plain
// left drag fades the beam in and out at the ends; any other drag runs dark
// along the arc before and after the figure.

#include "editor/CFigureDragTool.h"

class CEllipseTool : public CFigureDragTool {
public:
    CEllipseTool();
    ~CEllipseTool() override;

    // Appends the figure around the centre start, sized by the pointer.
    void BuildFigure(CTOLVANView* pView, unsigned flags, QPoint start, QPoint pointer,
                     C3DObject& target) override;
    // The tool's option dialog; the values change only on OK.
    void EditOptions();

    int m_nPrePoints = 3;    // points run before the figure (at least 2)
    int m_nPoints = 50;      // points of the whole figure
    int m_nPostPoints = 3;   // points run on past its end (at least 2)
    int m_nPostBlankOFF = 3; // dark copies of the last point
};
