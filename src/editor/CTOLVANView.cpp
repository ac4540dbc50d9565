#include "editor/CTOLVANView.h"

#include "editor/EditorDocument.h"
#include "platform/Raster.h"

#include <QPainter>

CTOLVANView::CTOLVANView(EditorDocument* doc, QWidget* parent) : QWidget(parent), m_pDoc(doc)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    if (m_pDoc)
        m_pDoc->AddView(this);
}

CTOLVANView::~CTOLVANView()
{
    if (m_pDoc)
        m_pDoc->RemoveView(this);
}

void CTOLVANView::OnUpdate() {}

QPoint CTOLVANView::WorldToScreen(C3DPoint p) const
{
    double u = p.X, v = p.Y;
    switch (m_nProjection) {
    case 1: u = p.X, v = p.Z; break;
    case 2: u = p.Z, v = p.Y; break;
    default: break;
    }
    return QPoint(truncToPixel(m_sizeView.width() * u - m_ptScroll.x()),
                  truncToPixel(m_sizeView.height() * v - m_ptScroll.y()));
}

void CTOLVANView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_pDoc)
        return;
    const C3DObject& layer = m_pDoc->CurrentLayer();
    QPoint from;
    for (int i = 1; i <= layer.GetPointCount(); ++i) {
        const C3DPoint& p = layer.m_points[i];
        const QPoint to = WorldToScreen(p);
        if (i > 1 && !p.Blank) {
            painter.setPen(QColor(p.R, p.G, p.B));
            painter.drawLine(from, to);
        }
        from = to;
    }
}
