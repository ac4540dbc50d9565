#pragma once
// Draws a star with three clicks: the press sets the centre and a drag the
// tips' radius; the pointer, moved freely afterwards, sets the radius of the
// inner corners, and a last click appends the star. A right first press
// stretches the star over the drags' widths and heights instead of
// measuring plain distances.

#include "editor/CTool.h"

class CStarTool : public CTool {
public:
    CStarTool();
    ~CStarTool() override;

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;
    // Selecting the tool starts a new star.
    void OnActivate() override;
    // Back to waiting for the first press; a preview shows from the first
    // press until the figure is appended.
    bool CancelDrag() override;
    // Appends the star around the centre start with its tips at the outer
    // pixel's radius and its inner corners at the inner pixel's.
    void BuildFigure(CTOLVANView* pView, QPoint start, QPoint outer, QPoint inner,
                     C3DObject& target);
    // The tool's option dialog; the values change only on OK.
    void EditOptions();

    // The figure uses the corners; the others are kept for the option dialog.
    int m_nPrePoints = 2;
    int m_nCorners = 4; // tips of the star
    int m_nPostPoints = 2;
    int m_nPostBlankOFF = 6;
    // 1 waiting for the centre, 2 dragging the tips, 3 moving for the inner
    // corners, 4 the last press held.
    int m_nState = 0;
    int m_nMode = 1;   // 1 round star, 2 stretched star
    QPoint m_ptSecond; // the tips' radius point
    QPoint m_ptThird;  // the inner corners' radius point

private:
    void showPreview(EditorDocument* pDoc, CTOLVANView* pView, QPoint outer, QPoint inner,
                     bool erase);
};
