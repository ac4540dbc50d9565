#pragma once
// Draws a polygon with a chosen number of corners around the press point,
// its first corner straight above the centre. A left drag makes a regular
// polygon whose radius is the drag's height; a right drag stretches it over
// the drag's width and height.

#include "editor/CFigureDragTool.h"

class CXCorners : public CFigureDragTool {
public:
    CXCorners();
    ~CXCorners() override;

    // Appends the polygon around the centre start, sized by the pointer.
    void BuildFigure(CTOLVANView* pView, unsigned flags, QPoint start, QPoint pointer,
                     C3DObject& target) override;
    // The tool's option dialog (shared with the ellipse tool, which has no
    // turns: they pass through it unchanged); the values change only on OK.
    void EditOptions();

    // The figure uses the points (its corners); the others are kept for the
    // option dialog.
    int m_nPrePoints = 2;
    int m_nPoints = 40;
    int m_nPostPoints = 2;
    int m_nPostBlankOFF = 6;
    int m_nTurns = 6;
};
