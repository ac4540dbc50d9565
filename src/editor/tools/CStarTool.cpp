/*
 * Draws a star in three steps and appends it to the current layer. m_nState runs 1 to 2 on the
 * first press, 3 on its release, 4 on the next press, and back to 1 on that release. While this
 * happens, each press or move builds a throwaway object with BuildFigure and shows it as the
 * preview, showing m_rubberBand first when the call erases. The option counts are read from the
 * profile under "StarTool" at construction and written back at destruction.
 */
#include "editor/tools/CStarTool.h"

#include "editor/CTOLVANView.h"
#include "editor/EditorDocument.h"
#include "editor/dialogs/ToolCountDialogs.h"
#include "platform/Profile.h"

#include <QDialog>

#include <cmath>
#include <memory>

CStarTool::CStarTool()
{
    m_nCursor = 156;
    using namespace ToolCount;
    m_nPrePoints = fromProfile("StarTool", "PrePoints", 2, kPrePostPoints);
    m_nCorners = fromProfile("StarTool", "Corners", 4, kCorners);
    m_nPostPoints = fromProfile("StarTool", "PostPoints", 2, kPrePostPoints);
    m_nPostBlankOFF = fromProfile("StarTool", "PostBlankOFF", 6, kPostBlankOFF);
}

CStarTool::~CStarTool()
{
    Profile::writeInt("StarTool", "PrePoints", m_nPrePoints);
    Profile::writeInt("StarTool", "Corners", m_nCorners);
    Profile::writeInt("StarTool", "PostPoints", m_nPostPoints);
    Profile::writeInt("StarTool", "PostBlankOFF", m_nPostBlankOFF);
}

bool CStarTool::CancelDrag()
{
    // True when the base class had a drag to cancel or this tool's own preview was up, that is in
    // states 2 to 4.
    const bool shown = CTool::CancelDrag() || m_nState > 1;
    m_nState = 1;
    return shown;
}

void CStarTool::OnActivate()
{
    m_nState = 1;
    m_nMode = 1;
}

void CStarTool::BuildFigure(CTOLVANView* pView, QPoint start, QPoint outer, QPoint inner,
                            C3DObject& target)
{
    if (!pView)
        return;
    double x0 = start.x(), y0 = start.y();
    // Only the centre snaps; the two radius pixels are used as they are.
    if (pView->m_bSnap)
        pView->SnapToGridXY(x0, y0);
    const double x1 = outer.x(), y1 = outer.y(), x2 = inner.x(), y2 = inner.y();
    double outerX, outerY, innerX, innerY;
    // Mode 2 takes separate radii per axis; with the centre at (100,100) and outer at (130,140)
    // the tips lie on an ellipse of 30 by 40, while mode 1 gives a circle of radius 50.
    if (m_nMode == 2) {
        outerX = std::abs(x0 - x1), outerY = std::abs(y0 - y1);
        innerX = std::abs(x0 - x2), innerY = std::abs(y0 - y2);
    } else {
        outerX = outerY = std::hypot(x0 - x1, y0 - y1);
        innerX = innerY = std::hypot(x0 - x2, y0 - y2);
    }
    // A full turn in radians.
    constexpr double S = 6.2831854;
    const int c = m_nCorners;
    C3DPoint p;
    // Every tip appends, so a full picture ends the loop whatever the count.
    for (int j = 0; j <= c && target.GetPointCount() < C3DObject::kMaxPoints; ++j) {
        // At j = 0 the angle is three quarters of a turn, where the sine is -1, so the first tip
        // lies straight above the centre in pixel coordinates. At j = c the first tip is repeated,
        // which closes the outline. With no corners, the single top tip is all that is drawn.
        const double a = (c == 0 ? 0 : j * S / c) + S / 4 * 3; // the first tip on top
        pView->ScreenToPoint(x0 + outerX * std::cos(a), y0 + outerY * std::sin(a), p);
        // Only the jump to the first tip is dark.
        p.Blank = j == 0;
        target.AppendPoint(p);
        if (j < c) {
            // Each inner corner sits half a step past its tip; with 4 corners that is an eighth of
            // a turn.
            const double b = j * S / c + S / c / 2 + S / 4 * 3;
            pView->ScreenToPoint(x0 + innerX * std::cos(b), y0 + innerY * std::sin(b), p);
            p.Blank = false;
            target.AppendPoint(p);
        }
    }
}

void CStarTool::showPreview(EditorDocument* pDoc, CTOLVANView* pView, QPoint outer, QPoint inner,
                            bool erase)
{
    auto preview = std::make_unique<C3DObject>();
    BuildFigure(pView, m_ptStart, outer, inner, *preview);
    if (erase)
        ShowInViews(pDoc, m_rubberBand);
    ShowInViews(pDoc, *preview);
}

void CStarTool::OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned flags, C3DPoint,
                             QPoint pixel)
{
    m_bDown = true;
    if (m_nState == 1) {
        // A right-button first press selects the stretched star for the whole figure.
        m_nMode = (flags & MK_RBUTTON) ? 2 : 1;
        m_ptStart = pixel;
        showPreview(pDoc, pView, pixel, pixel, false);
        m_nState = 2;
    } else if (m_nState == 3) {
        // The free moves left a preview on screen: it goes before the new one.
        showPreview(pDoc, pView, m_ptSecond, pixel, true);
        m_nState = 4;
    }
}

void CStarTool::OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned, C3DPoint,
                            QPoint pixel)
{
    if (m_nState == 2 && m_bDown) {
        showPreview(pDoc, pView, pixel, pixel, true);
    } else if (m_nState == 3) {
        m_ptThird = pixel;
        showPreview(pDoc, pView, m_ptSecond, m_ptThird, true);
    }
}

void CStarTool::OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned, C3DPoint,
                           QPoint pixel)
{
    m_bDown = false;
    if (m_nState == 2) {
        m_ptSecond = pixel;
        m_nState = 3;
    } else if (m_nState == 4) {
        // The undo step is saved before the layer changes.
        pDoc->SaveUndo();
        m_ptThird = pixel;
        ShowInViews(pDoc, m_rubberBand);
        BuildFigure(pView, m_ptStart, m_ptSecond, m_ptThird, pDoc->CurrentLayer());
        pDoc->RedrawAllViews();
        pDoc->UpdateLaser();
        m_nState = 1;
    }
}

void CStarTool::EditOptions()
{
    CStarToolDlg dlg;
    dlg.m_nPrePoints = m_nPrePoints;
    dlg.m_nCorners = m_nCorners;
    dlg.m_nPostPoints = m_nPostPoints;
    dlg.m_nPostBlankOFF = m_nPostBlankOFF;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    m_nPrePoints = dlg.m_nPrePoints;
    m_nCorners = dlg.m_nCorners;
    m_nPostPoints = dlg.m_nPostPoints;
    m_nPostBlankOFF = dlg.m_nPostBlankOFF;
}
