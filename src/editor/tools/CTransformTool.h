#pragma once
// Sets the laser output's transform of the current track live from the
// mouse, without touching the picture. A drag with the left or right button
// sets what the function keys chose: F3 a shift before the rotation, F4 one
// after it, F2 the rotation angles, F5 the scale factors, F7 a pipeline
// value. Shift doubles and Control quadruples the range. F8 resets the
// transform and Space sends the editor's frame again.

#include "editor/CTool.h"

class CTransformTool : public CTool {
public:
    CTransformTool();

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;
    void OnKeyDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned key, unsigned repeat,
                   unsigned keyFlags) override;

    // What the mouse sets.
    enum Mode { PreTranslation = 0, PostTranslation = 1, Rotation = 2, Scale = 3, Pipeline = 4 };
    int m_nMode = Rotation;
};
