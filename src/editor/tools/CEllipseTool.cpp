/*
 * Builds circles and ellipses from a drag, one point per angle step. The counts come from the
 * profile at construction, clamped to the dialog ranges, and are written back at destruction;
 * BuildFigure reads them for each figure and EditOptions replaces them on OK.
 */
#include "editor/tools/CEllipseTool.h"

#include "editor/CTOLVANView.h"
#include "editor/EditorDocument.h"
#include "editor/dialogs/ToolCountDialogs.h"
#include "platform/Profile.h"

#include <QDialog>

#include <cmath>
#include <memory>

namespace {

// A full turn in radians; each step advances sweep / n, so 50 points go round once.
constexpr double kFullTurn = 6.2831854;

void scaleColour(C3DPoint& p, double f)
{
    // Truncation towards zero: 200 at 0.3 becomes 60, and 60 at 0.1 then becomes 6.
    p.R = static_cast<unsigned char>(std::trunc(p.R * f));
    p.G = static_cast<unsigned char>(std::trunc(p.G * f));
    p.B = static_cast<unsigned char>(std::trunc(p.B * f));
}

} // namespace

CEllipseTool::CEllipseTool()
{
    m_nCursor = 156;
    using namespace ToolCount;
    m_nPrePoints = fromProfile("EllipseTool", "PrePoints", 3, kPrePostPoints);
    m_nPoints = fromProfile("EllipseTool", "Points", 50, kPoints);
    m_nPostPoints = fromProfile("EllipseTool", "PostPoints", 3, kPrePostPoints);
    m_nPostBlankOFF = fromProfile("EllipseTool", "PostBlankOFF", 3, kPostBlankOFF);
}

CEllipseTool::~CEllipseTool()
{
    // Counts raised to 2 by BuildFigure are written back as 2.
    Profile::writeInt("EllipseTool", "PrePoints", m_nPrePoints);
    Profile::writeInt("EllipseTool", "Points", m_nPoints);
    Profile::writeInt("EllipseTool", "PostPoints", m_nPostPoints);
    Profile::writeInt("EllipseTool", "PostBlankOFF", m_nPostBlankOFF);
}

void CEllipseTool::BuildFigure(CTOLVANView* pView, unsigned flags, QPoint start, QPoint pointer,
                               C3DObject& target)
{
    if (!pView)
        return;
    double x0 = start.x(), y0 = start.y(), x1 = pointer.x(), y1 = pointer.y();
    if (pView->m_bSnap) {
        pView->SnapToGridXY(x0, y0);
        pView->SnapToGridXY(x1, y1);
    }
    const double dx = x0 - x1, dy = y0 - y1;
    double sweep = kFullTurn;
    double n = m_nPoints;
    if (flags & MK_CONTROL) {
        sweep *= 0.5;
        n = m_nPoints * 0.5;
    }
    // With both keys the halved sweep is halved again and turned round: sweep becomes minus half
    // of pi and n half the count, so 50 points give 25 steps over a quarter turn.
    if (flags & MK_SHIFT) {
        sweep *= -0.5;
        n = m_nPoints * 0.5;
    }
    // A right drag spans an ellipse over the drag's extents; otherwise the
    // circle runs through the pointer.
    double rx = std::hypot(dx, dy), ry = rx;
    // A drag from the centre to 30 right and 40 down gives a circle of radius 50; a right drag
    // gives rx -30 and ry -40, the signs of start minus pointer.
    if (flags & MK_RBUTTON)
        rx = dx, ry = dy;

    // The runs before and after the figure are never shorter than two points.
    if (m_nPrePoints < 2)
        m_nPrePoints = 2;
    if (m_nPostPoints < 2)
        m_nPostPoints = 2;
    const int pre = m_nPrePoints;
    // With 50 points, no keys and 3 before, end is 53, so j runs from -3 to 53: 57 steps. A halved
    // odd count such as 51 gives n 25.5 and end 28.5, which j never equals, so the end and end - 1
    // branches are then not taken.
    const double end = m_nPostPoints + n;
    // Fading needs exactly the left button with no key held; any other flags take the dark-run
    // branch.
    const bool fade = flags == MK_LBUTTON;

    C3DPoint p;
    pView->ScreenToPoint(x0, y0, p);
    target.GetLastPoint(p); // what the closing copies repeat when no step is drawn
    // Every step appends, so a full picture ends the loop whatever the counts.
    for (int j = -pre; j <= end && target.GetPointCount() < C3DObject::kMaxPoints; ++j) {
        const double t = n == 0 ? 0 : j * sweep / n;
        pView->ScreenToPoint(x0 + rx * std::cos(t), y0 + ry * std::sin(t), p);
        if (fade) {
            if (j == -pre) {
                // The beam comes in dark, then barely lit.
                p.Blank = true;
                scaleColour(p, 0.3);
                target.AppendPoint(p);
                p.Blank = false;
                scaleColour(p, 0.1);
            } else if (j == -pre + 1 || j == end - 1) {
                p.Blank = false;
                scaleColour(p, 0.25);
            } else if (j == end) {
                p.Blank = false;
                scaleColour(p, 0.1);
            }
        } else {
            // Only steps 1 to n are lit, so the runs before and after the arc, step 0 included,
            // are dark.
            p.Blank = !(j >= 1 && j <= n);
        }
        target.AppendPoint(p);
    }
    p.Blank = true;
    for (int k = 0; k < m_nPostBlankOFF && target.GetPointCount() < C3DObject::kMaxPoints; ++k)
        target.AppendPoint(p);
}

void CEllipseTool::EditOptions()
{
    CEllipseToolDlg dlg;
    dlg.m_nPrePoints = m_nPrePoints;
    dlg.m_nPoints = m_nPoints;
    dlg.m_nPostPoints = m_nPostPoints;
    dlg.m_nPostBlankOFF = m_nPostBlankOFF;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    m_nPrePoints = dlg.m_nPrePoints;
    m_nPoints = dlg.m_nPoints;
    m_nPostPoints = dlg.m_nPostPoints;
    m_nPostBlankOFF = dlg.m_nPostBlankOFF;
}
