#pragma once
// Draws a spiral dragged out from its centre: turns of growing length whose
// radius grows point by point toward the pointer's distance. The beam jumps
// dark to the centre and ends dark on the last point.

#include "editor/CFigureDragTool.h"

class CSpiralTool : public CFigureDragTool {
public:
    CSpiralTool();
    ~CSpiralTool() override;

    // Appends the spiral around the centre start, sized by the pointer.
    void BuildFigure(CTOLVANView* pView, unsigned flags, QPoint start, QPoint pointer,
                     C3DObject& target) override;
    // The tool's option dialog; the values change only on OK.
    void EditOptions();

    // The figure uses the points and the turns; the others are kept for the
    // option dialog.
    int m_nPrePoints = 2;
    int m_nPoints = 100; // points scale of the turns
    int m_nPostPoints = 2;
    int m_nPostBlankOFF = 6;
    int m_nTurns = 6; // the figure draws two turns fewer
};
