#pragma once
// Records the pointer while the left button is held: a blank start point at
// the press, a lit point whenever the pointer has moved more than the line
// distance on some axis, and a lit end point that the beam dwells on at the
// release. The whole stroke is one step of undo.

#include "editor/CTool.h"

class CFreehandTool : public CTool {
public:
    CFreehandTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;

    int m_nPostBlankOFF = 6; // repeats of the blank start point
    int m_nPostBlankON = 6;  // repeats of the lit end point
    // The last recorded point and the step, in single precision.
    float m_fLastX = 0;
    float m_fLastY = 0;
    float m_fLastZ = 0;
    float m_fStep = 0.01f;
    bool m_bMoved = false; // the pointer moved since the press
};
