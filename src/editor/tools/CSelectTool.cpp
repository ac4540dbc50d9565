/*
 * Selects points by frame or toggles one point. A plain press starts an XOR frame at the press
 * pixel. Each move draws the frame once at its last corner, which erases it, and once at the
 * pointer, so m_ptLast must always hold the corner that is on screen. At the release the frame is
 * erased, and the current layer's points inside the box spanned by the press and release cursor
 * points, on the view's two axes, take the button's state. A Control press toggles the nearest
 * point and starts no frame.
 */
#include "editor/tools/CSelectTool.h"

#include "editor/CTOLVANView.h"
#include "editor/EditorDocument.h"

#include <algorithm>

CSelectTool::CSelectTool()
{
    m_nCursor = 154;
}

void CSelectTool::DrawDragRect(CTOLVANView* pView, int x, int y)
{
    pView->DrawXorFrame(m_ptStart, QPoint(x, y));
    m_ptLast = QPoint(x, y);
}

void CSelectTool::OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags,
                               C3DPoint point, QPoint pixel)
{
    // The press's own flags decide, so a Control key whose release reached
    // another window never leaves the tool toggling.
    if (flags & MK_CONTROL) {
        // A click toggles the nearest point; an empty layer has none.
        C3DObject& layer = pDoc->CurrentLayer();
        if (layer.GetPointCount() > 0) {
            const int n = layer.FindNearestPoint(point);
            layer.SetActive(n, !layer.IsActive(n));
        }
        pDoc->RedrawAllViews();
        return;
    }
    m_bDown = true;
    m_ptStart = pixel;
    // Drawing at the press pixel gives a frame of zero size and sets m_ptLast, so the first move's
    // erase call has a valid corner.
    DrawDragRect(pView, pixel.x(), pixel.y());
}

void CSelectTool::OnMouseMove(EditorDocument*, CTOLVANView* pView, unsigned, C3DPoint, QPoint pixel)
{
    if (!m_bDown)
        return;
    DrawDragRect(pView, m_ptLast.x(), m_ptLast.y());
    DrawDragRect(pView, pixel.x(), pixel.y());
}

void CSelectTool::OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags,
                             C3DPoint point, QPoint)
{
    if (!m_bDown)
        return;
    m_bDown = false;
    // Erases the last frame, so none is left on screen once the selection is applied.
    DrawDragRect(pView, m_ptLast.x(), m_ptLast.y());

    C3DPoint start;
    // The press pixel is mapped back through the view into a cursor point, so both corners of the
    // box are in layer coordinates.
    pView->ScreenToCursorPoint(m_ptStart.x(), m_ptStart.y(), start);
    const double minX = std::min(start.X, point.X), maxX = std::max(start.X, point.X);
    const double minY = std::min(start.Y, point.Y), maxY = std::max(start.Y, point.Y);
    const double minZ = std::min(start.Z, point.Z), maxZ = std::max(start.Z, point.Z);
    const bool value = (flags & MK_LBUTTON) != 0; // a right frame deselects
    // Control is read from the release flags here, unlike the toggle, which reads the press flags.
    const bool depthPlaneOnly = (flags & MK_CONTROL) != 0;

    C3DObject& layer = pDoc->CurrentLayer();
    // While the active point window is open, its current point follows the release position, even
    // when the frame selects nothing.
    if (pDoc->IsActivePointWindowOpen() && layer.GetPointCount() > 0) {
        layer.SetCurrentPoint(layer.FindNearestPoint(point));
        pDoc->RefreshActivePointWindow();
    }
    const int projection = pView->m_nProjection;
    // Points are indexed from 1 up to GetPointCount() inclusive.
    for (int i = 1; i <= layer.GetPointCount(); ++i) {
        const C3DPoint& p = layer.m_points[i];
        bool inside = false;
        bool onPlane = true;
        // Projection 1 tests X and Z with Y as depth, projection 2 tests Z and Y with X as depth,
        // and any other value tests X and Y with Z as depth.
        switch (projection) {
        case 1:
            inside = minX <= p.X && p.X <= maxX && minZ <= p.Z && p.Z <= maxZ;
            // Depth is compared exactly, so only a point with the very same coordinate as the
            // release point counts as on the plane; for example, Y 0.5 against 0.5000001 is off
            // it.
            onPlane = p.Y == point.Y;
            break;
        case 2:
            inside = minZ <= p.Z && p.Z <= maxZ && minY <= p.Y && p.Y <= maxY;
            onPlane = p.X == point.X;
            break;
        default:
            inside = minX <= p.X && p.X <= maxX && minY <= p.Y && p.Y <= maxY;
            onPlane = p.Z == point.Z;
            break;
        }
        if (inside && (!depthPlaneOnly || onPlane))
            layer.SetActive(i, value);
    }
    pDoc->RedrawAllViews();
}
