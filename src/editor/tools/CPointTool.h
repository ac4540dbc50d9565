#pragma once
// Places a dot at the pointer on any release: a blank point on which the
// beam arrives dark, then a lit point on which it dwells.

#include "editor/CTool.h"

class CPointTool : public CTool {
public:
    CPointTool();
    ~CPointTool() override;

    void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                      QPoint pixel) override;
    void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                     QPoint pixel) override;
    void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint point,
                    QPoint pixel) override;
    // The tool's option dialog; the values change only on OK.
    void EditOptions();

    int m_nRepeats = 15;
    int m_nPostBlankOFF = 6;
};
