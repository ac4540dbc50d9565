#pragma once
// The editor view: the current layer's picture projected onto one plane of
// the unit cube (0 front: X, Y; 1 top: X, Z; 2 side: Z, Y) inside a square
// picture area.

#include "model/C3DPoint.h"

#include <QWidget>

class EditorDocument;

class CTOLVANView : public QWidget {
    Q_OBJECT
public:
    explicit CTOLVANView(EditorDocument* doc, QWidget* parent = nullptr);
    ~CTOLVANView() override;

    EditorDocument* GetDocument() const { return m_pDoc; }

    // Called by the document before every repaint it asks for.
    virtual void OnUpdate();
    // Client pixel of a picture point in this view's projection.
    QPoint WorldToScreen(C3DPoint p) const;

    int m_nProjection = 0;
    bool m_b3D = false;
    bool m_bRGBDisplay = false;
    QSize m_sizeView{500, 500};
    QPoint m_ptScroll;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditorDocument* m_pDoc;
};
