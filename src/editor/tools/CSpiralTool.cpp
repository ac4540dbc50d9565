/*
 * Builds the spiral for the figure-drag base class. The press pixel, snapped when the view snaps,
 * is the centre, and its distance to the pointer sets the growth of the radius. Five counts are
 * loaded from the profile at construction, edited through the dialog and saved at destruction;
 * only the points and turns shape the figure. Appending stops once the target reaches
 * C3DObject::kMaxPoints.
 */
#include "editor/tools/CSpiralTool.h"

#include "editor/CTOLVANView.h"
#include "editor/EditorDocument.h"
#include "editor/dialogs/ToolCountDialogs.h"
#include "platform/Profile.h"

#include <QDialog>

#include <algorithm>
#include <cmath>
#include <memory>

CSpiralTool::CSpiralTool()
{
    m_nCursor = 156;
    using namespace ToolCount;
    m_nPrePoints = fromProfile("SpiralTool", "PrePoints", 2, kPrePostPoints);
    m_nPoints = fromProfile("SpiralTool", "Points", 100, kPoints);
    m_nPostPoints = fromProfile("SpiralTool", "PostPoints", 2, kPrePostPoints);
    m_nPostBlankOFF = fromProfile("SpiralTool", "PostBlankOFF", 6, kPostBlankOFF);
    m_nTurns = fromProfile("SpiralTool", "Turns", 6, kTurns);
}

CSpiralTool::~CSpiralTool()
{
    // All five values are written back, whether or not the figure uses them.
    Profile::writeInt("SpiralTool", "PrePoints", m_nPrePoints);
    Profile::writeInt("SpiralTool", "Points", m_nPoints);
    Profile::writeInt("SpiralTool", "PostPoints", m_nPostPoints);
    Profile::writeInt("SpiralTool", "PostBlankOFF", m_nPostBlankOFF);
    Profile::writeInt("SpiralTool", "Turns", m_nTurns);
}

void CSpiralTool::BuildFigure(CTOLVANView* pView, unsigned, QPoint start, QPoint pointer,
                              C3DObject& target)
{
    if (!pView)
        return;
    double x0 = start.x(), y0 = start.y();
    if (pView->m_bSnap)
        pView->SnapToGridXY(x0, y0);
    const double x1 = pointer.x(), y1 = pointer.y();
    const double R = std::hypot(x0 - x1, y0 - y1);
    const int turns = m_nTurns;
    const int points = m_nPoints;
    if (points < 0)
        return; // turns of negative length draw nothing
    // Turns run from t = 1 to turns-2, so with 6 turns the loop draws t = 1 to 4, and turn 4 ends
    // the figure.
    const int lastTurn = turns - 2;
    double r = 0;
    int k = 0; // points appended so far
    C3DPoint p;
    for (int t = 1; t < turns - 1; ++t) {
        if (target.GetPointCount() >= C3DObject::kMaxPoints)
            break;
        // Turn t gets m = t/turns*points steps. With 6 turns and 100 points, turn 1 has about 16.7
        // steps and j runs 0..16, while turn 4 has about 66.7 and j runs 0..66.
        const double m = double(t) / turns * points;
        // Example: 20 turns and 5 points give m = 0.5 at turn 2; firstDrawn is ceil(20/5) = 4, so
        // t is set to 3 and the loop's increment lands on turn 4, where m = 1.
        if (k > 0 && m < 1 && t < lastTurn) {
            // A turn shorter than one step only passes its start, which is
            // never drawn: go on to the first turn that draws.
            const double firstDrawn = points > 0 ? std::ceil(double(turns) / points) : lastTurn;
            t = std::max(t, int(std::min(firstDrawn, double(lastTurn))) - 1);
            continue;
        }
        for (int j = 0; j <= m && target.GetPointCount() < C3DObject::kMaxPoints; ++j) {
            // Each turn spans one full circle split into m steps. Step j = 0 is the turn's start;
            // it is drawn only as the dark entry point or the dark end.
            const double a = m == 0 ? 0 : j * 6.28318530718 / m;
            // Each turn adds about R/turns over its steps. After turns 1 to turns-2 the radius
            // comes close to R*(turns-2)/turns, for example about two thirds of R with 6 turns.
            if (j > 0)
                r += R / (turns * m);
            pView->ScreenToPoint(x0 + r * std::cos(a), y0 + r * std::sin(a), p);
            p.Blank = false;
            // The first point computed is also appended as a blank copy, so the beam jumps dark to
            // it; at j = 0 of turn 1 r is 0, so it lies on the centre.
            if (k == 0) {
                C3DPoint dark = p;
                dark.Blank = true;
                target.AppendPoint(dark);
                ++k;
            }
            if (j > 0) {
                target.AppendPoint(p);
                ++k;
            }
            // On the last turn the final step is appended a second time as a blank point, so the
            // figure ends dark.
            if (t == lastTurn && j == std::trunc(m)) {
                C3DPoint dark = p;
                dark.Blank = true;
                target.AppendPoint(dark);
                ++k;
            }
        }
    }
}

void CSpiralTool::EditOptions()
{
    CSpiralToolDlg dlg;
    dlg.m_nPrePoints = m_nPrePoints;
    dlg.m_nPoints = m_nPoints;
    dlg.m_nPostPoints = m_nPostPoints;
    dlg.m_nPostBlankOFF = m_nPostBlankOFF;
    dlg.m_nTurns = m_nTurns;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    m_nPrePoints = dlg.m_nPrePoints;
    m_nPoints = dlg.m_nPoints;
    m_nPostPoints = dlg.m_nPostPoints;
    m_nPostBlankOFF = dlg.m_nPostBlankOFF;
    m_nTurns = dlg.m_nTurns;
}
