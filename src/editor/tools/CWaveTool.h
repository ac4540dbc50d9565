#pragma once
// Draws a helix through the depth of the picture with three clicks: a drag
// sets its length along X; the pointer, moved freely afterwards, sets the
// number of turns (ten at the left edge of the picture down to one at the
// right edge) and the radius (its height above or below the start); a last
// click appends it.

#include "editor/CTool.h"

class CWaveTool : public CTool {
public:
    CWaveTool();
    ~CWaveTool() override;

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;
    // Selecting the tool starts a new helix.
    void OnActivate() override;
    // Back to waiting for the first press; a preview shows from the first
    // press until the figure is appended.
    bool CancelDrag() override;
    // Appends the helix from the start pixel to the second pixel's x, with
    // the distance between their heights as its radius.
    void BuildFigure(CTOLVANView* pView, QPoint start, QPoint second, C3DObject& target);

    int m_nPrePoints = 2;
    int m_nPoints = 40;    // points per turn
    int m_nPostPoints = 2; // dark copies of the last point
    int m_nPostBlankOFF = 6;
    int m_nWaves = 1; // turns of the helix
    // 1 waiting for the start, 2 dragging the length, 3 moving for turns and
    // radius, 4 the last press held.
    int m_nState = 0;
    QPoint m_ptSecond; // the end of the length drag; its y follows the radius

private:
    void showPreview(EditorDocument* pDoc, CTOLVANView* pView, QPoint second, bool erase);
};
