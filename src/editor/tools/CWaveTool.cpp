#include "editor/tools/CWaveTool.h"

#include "editor/CTOLVANView.h"
#include "editor/EditorDocument.h"
#include "editor/dialogs/ToolCountDialogs.h"
#include "model/Globals.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cmath>
#include <memory>

CWaveTool::CWaveTool()
{
    m_nCursor = 156;
    // The wave tool has no dialog; its counts keep to the ranges of the
    // other figures' dialogs.
    using namespace ToolCount;
    m_nPrePoints = fromProfile("WaveToolTool", "PrePoints", 2, kPrePostPoints);
    m_nPoints = fromProfile("WaveToolTool", "Points", 40, kPoints);
    m_nPostPoints = fromProfile("WaveToolTool", "PostPoints", 2, kPrePostPoints);
    m_nPostBlankOFF = fromProfile("WaveToolTool", "PostBlankOFF", 6, kPostBlankOFF);
}

CWaveTool::~CWaveTool()
{
    Profile::writeInt("WaveToolTool", "PrePoints", m_nPrePoints);
    Profile::writeInt("WaveToolTool", "Points", m_nPoints);
    Profile::writeInt("WaveToolTool", "PostPoints", m_nPostPoints);
}

bool CWaveTool::CancelDrag()
{
    const bool shown = CTool::CancelDrag() || m_nState > 1;
    m_nState = 1;
    return shown;
}

void CWaveTool::OnActivate()
{
    m_nState = 1;
}

void CWaveTool::BuildFigure(CTOLVANView* pView, QPoint start, QPoint second, C3DObject& target)
{
    if (!pView)
        return;
    const double x0 = start.x(), y0 = start.y();
    const double A = std::abs(y0 - second.y());
    const int P = m_nPoints, W = m_nWaves;
    double u0, u1, v;
    pView->PixelToNormalized(x0, y0, u0, v);
    pView->PixelToNormalized(second.x(), y0, u1, v);
    const double steps = double(W) * P;
    const double du = steps == 0 ? 0 : (u1 - u0) / steps;
    double u = u0;

    // The points are set in picture coordinates directly, whatever the
    // view's projection: X runs along the helix, Y and Z circle around it.
    C3DPoint p = g_cursorPoint;
    p.X = u0, p.Y = v, p.Z = 0.5;
    target.GetLastPoint(p); // what the closing copies repeat when no turn is drawn
    for (int w = 0; w < W; ++w) {
        // A turn without steps draws nothing after the start point.
        if (w > 0 && P < 1)
            break;
        for (int j = w == 0 ? 0 : 1; j <= P && target.GetPointCount() < C3DObject::kMaxPoints;
             ++j) {
            const double a = P == 0 ? 0 : j * 6.2831854 / P;
            double su, sv;
            pView->PixelToNormalized(x0 + A * std::cos(a), y0 + A * std::sin(a), su, sv);
            if (j > 0)
                u += du;
            p = g_cursorPoint;
            p.X = u;
            p.Y = sv;
            p.Z = su + 0.5 - u0;
            p.Blank = w == 0 && j == 0;
            target.AppendPoint(p);
        }
        if (target.GetPointCount() >= C3DObject::kMaxPoints)
            break;
    }
    p.Blank = true;
    for (int k = 0; k < m_nPostPoints && target.GetPointCount() < C3DObject::kMaxPoints; ++k)
        target.AppendPoint(p);
}

void CWaveTool::showPreview(EditorDocument* pDoc, CTOLVANView* pView, QPoint second, bool erase)
{
    auto preview = std::make_unique<C3DObject>();
    BuildFigure(pView, m_ptStart, second, *preview);
    if (erase)
        ShowInViews(pDoc, m_rubberBand);
    ShowInViews(pDoc, *preview);
}

void CWaveTool::OnButtonDown(EditorDocument* pDoc, CTOLVANView* pView, unsigned, C3DPoint,
                             QPoint pixel)
{
    m_bDown = true;
    if (m_nState == 1) {
        m_ptStart = pixel;
        showPreview(pDoc, pView, pixel, false);
        m_nState = 2;
    } else if (m_nState == 3) {
        // The free moves left a preview on screen: it goes before the new one.
        showPreview(pDoc, pView, m_ptSecond, true);
        m_nState = 4;
    }
}

void CWaveTool::OnMouseMove(EditorDocument* pDoc, CTOLVANView* pView, unsigned, C3DPoint,
                            QPoint pixel)
{
    if (m_nState == 2 && m_bDown) {
        m_nWaves = 1;
        showPreview(pDoc, pView, pixel, true);
    } else if (m_nState == 3 && pView) {
        double u, v;
        pView->ScreenToNormalized(pixel.x(), pixel.y(), u, v);
        // Ten turns at the left edge of the picture down to one at its right
        // edge; none beyond it.
        m_nWaves = 11 - int(std::trunc(std::clamp(u * 10 + 1, -1e6, 1e6)));
        m_ptSecond.setY(pixel.y());
        showPreview(pDoc, pView, m_ptSecond, true);
    }
}

void CWaveTool::OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned, C3DPoint,
                           QPoint pixel)
{
    m_bDown = false;
    if (m_nState == 2) {
        m_ptSecond = pixel;
        m_nState = 3;
    } else if (m_nState == 4) {
        pDoc->SaveUndo();
        ShowInViews(pDoc, m_rubberBand);
        BuildFigure(pView, m_ptStart, m_ptSecond, pDoc->CurrentLayer());
        pDoc->RedrawAllViews();
        pDoc->UpdateLaser();
        m_nState = 1;
    }
}
