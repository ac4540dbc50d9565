#pragma once
// Draws a polyline click by click at the end of the current layer: a left
// click adds a lit point, a right click a blank one (a jump), a click on the
// last point makes the beam dwell there longer. While the button is held a
// rubber-band segment runs from the last point to the pointer. A middle
// click draws a straight run of evenly spaced points to the pointer with a
// colour fade to a colour the user picks.

#include "editor/CTool.h"

class CLineTool : public CTool {
public:
    CLineTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;

    // XOR-draws the segment a-b in every view and remembers it.
    void BuildSegment(EditorDocument* pDoc, C3DPoint a, C3DPoint b);
    // The middle-button line from start to end.
    void InterpolateLine(EditorDocument* pDoc, C3DPoint start, C3DPoint end);
    // The snap distance dialog, shared with the freehand tool.
    void EditOptions();

    C3DPoint m_segStart; // the segment last shown as preview
    C3DPoint m_segEnd;
};
