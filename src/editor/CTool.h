#pragma once
// The drawing and editing tools' common base. The view turns each mouse and
// key event into one call of the current tool; a tool changes the current
// layer through the picture model and follows the edit road (undo copy,
// change, redraw, laser update). While a button is held a tool may show an
// XOR preview in the views without touching the picture.

#include "model/C3DObject.h"
#include "model/LazyPicture.h"

#include <QPoint>

class EditorDocument;
class CTOLVANView;

// Mouse flags as the tools test them.
enum : unsigned {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};

class CTool {
public:
    CTool() = default;
    virtual ~CTool() = default;
    CTool(const CTool&) = delete;
    CTool& operator=(const CTool&) = delete;

    virtual void OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags,
                              C3DPoint point, QPoint pixel) = 0;
    virtual void OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags,
                             C3DPoint point, QPoint pixel) = 0;
    virtual void OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags,
                            C3DPoint point, QPoint pixel) = 0;
    virtual void OnKeyDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned key, unsigned repeat,
                           unsigned keyFlags);
    virtual void OnKeyUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned key, unsigned repeat,
                         unsigned keyFlags);
    virtual void OnActivate();
    // Ends a drag, or a figure of several clicks, in progress: the next
    // press starts afresh. True when a preview of it may still be on screen
    // (the caller redraws the views to remove it).
    virtual bool CancelDrag();

    // XOR-draws the picture in every view and keeps it as the preview on screen.
    void ShowInViews(EditorDocument* pDoc, const C3DObject& picture);
    // XOR-draws, in one view, the stretch of the picture holding its active
    // points with one neighbour on each side; m_rubberBand is left to the caller.
    void PreviewSelection(CTOLVANView* pView, const C3DObject& picture);
    // Shows the points n - 1, n and n + 1 of the picture in every view.
    void ShowPointMarker(EditorDocument* pDoc, const C3DObject& picture, int n);

    int m_nCursor = 130;      // cursor resource id
    bool m_bDown = false;     // a press was accepted and not yet released
    LazyPicture m_rubberBand; // the preview currently XOR-drawn in the views
    QPoint m_ptStart;         // press position of the current drag
};

// Direction of the vector (x1, y1) -> (x2, y2) in degrees, 0 up to 360.
double VectorAngleDeg(double x1, double y1, double x2, double y2);

// Snap radius of the line and spline tools and least step of the freehand
// tool; edited by the line tool's options, never stored.
extern double g_dLineDistance;
