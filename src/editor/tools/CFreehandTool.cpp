/*
 * Records a freehand stroke into the current layer: the press saves undo and appends a blank
 * start, moves with the left button append lit points, and the release appends a lit end only when
 * the pointer moved.
 */
#include "editor/tools/CFreehandTool.h"

#include "editor/EditorDocument.h"
#include "editor/dialogs/ToolCountDialogs.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cmath>

namespace {

// Repeats from the profile, held to what a point can store.
int repeatsOf(int value)
{
    return std::clamp(value, 0, 15);
}

} // namespace

CFreehandTool::CFreehandTool()
{
    m_nCursor = 157;
    // Repeats of the first and last points, held to what a point stores.
    m_nPostBlankOFF =
        ToolCount::fromProfile("FreehandTool", "PostBlankOFF", 6, ToolCount::kRepeats);
    m_nPostBlankON = ToolCount::fromProfile("FreehandTool", "PostBlankON", 6, ToolCount::kRepeats);
}

void CFreehandTool::OnButtonDown(EditorDocument* pDoc, CTOLVANView*, unsigned, C3DPoint point,
                                 QPoint)
{
    m_bDown = true;
    // One undo copy before the stroke takes back the whole stroke.
    pDoc->SaveUndo();
    m_fLastX = float(point.X);
    m_fLastY = float(point.Y);
    m_fLastZ = float(point.Z);
    m_bMoved = false;
    point.Blank = true;
    point.Repeats = repeatsOf(m_nPostBlankOFF);
    pDoc->CurrentLayer().AppendPoint(point);
}

void CFreehandTool::OnMouseMove(EditorDocument* pDoc, CTOLVANView*, unsigned flags, C3DPoint point,
                                QPoint)
{
    if (!m_bDown)
        return;
    m_bMoved = true;
    // The step is read again at every move, so a changed line distance applies mid-stroke.
    m_fStep = float(g_dLineDistance);
    if (!(flags & MK_LBUTTON))
        return;
    const float x = float(point.X), y = float(point.Y), z = float(point.Z);
    // Each axis is tested alone: with a step of 0.01, a move of 0.008 in both x and y adds
    // nothing. Small moves add up, because the reference point moves only with an appended point.
    if (std::fabs(x - m_fLastX) > m_fStep || std::fabs(y - m_fLastY) > m_fStep ||
        std::fabs(z - m_fLastZ) > m_fStep) {
        pDoc->CurrentLayer().AppendPoint(point);
        m_fLastX = x;
        m_fLastY = y;
        m_fLastZ = z;
        pDoc->RedrawAllViews();
        pDoc->UpdateLaser();
    }
}

void CFreehandTool::OnButtonUp(EditorDocument* pDoc, CTOLVANView*, unsigned, C3DPoint point, QPoint)
{
    m_bDown = false;
    // A click without motion leaves only the blank start point; the views are redrawn either way.
    if (m_bMoved) {
        point.Blank = false;
        point.Repeats = repeatsOf(m_nPostBlankON);
        pDoc->CurrentLayer().AppendPoint(point);
        m_bMoved = false;
    }
    pDoc->RedrawAllViews();
    pDoc->UpdateLaser();
}
