#pragma once
// The four panes of the main window: the main view (front projection) and the
// front, top and side views.

#include "editor/CTOLVANView.h"

class CFrontView : public CTOLVANView {
    Q_OBJECT
public:
    explicit CFrontView(EditorDocument* doc, QWidget* parent = nullptr) : CTOLVANView(doc, parent)
    {
        m_nProjection = 0;
    }
};

class CTopView : public CTOLVANView {
    Q_OBJECT
public:
    explicit CTopView(EditorDocument* doc, QWidget* parent = nullptr) : CTOLVANView(doc, parent)
    {
        m_nProjection = 1;
    }
};

class CSideView : public CTOLVANView {
    Q_OBJECT
public:
    explicit CSideView(EditorDocument* doc, QWidget* parent = nullptr) : CTOLVANView(doc, parent)
    {
        m_nProjection = 2;
    }
};
