/*
 * Builds a closed polygon for a drag and keeps the tool's counts in the profile between runs. The
 * constructor reads the counts, EditOptions lets the user change them, and the destructor writes
 * them back.
 */
#include "editor/tools/CXCorners.h"

#include "editor/CTOLVANView.h"
#include "editor/EditorDocument.h"
#include "editor/dialogs/ToolCountDialogs.h"
#include "platform/Profile.h"

#include <QDialog>

#include <cmath>
#include <memory>

CXCorners::CXCorners()
{
    m_nCursor = 156;
    using namespace ToolCount;
    // Each count is read from the tool's profile section, with the number shown as its default and
    // the ToolCount limit passed along.
    m_nPrePoints = fromProfile("XCornersTool", "PrePoints", 2, kPrePostPoints);
    m_nPoints = fromProfile("XCornersTool", "Points", 40, kPoints);
    m_nPostPoints = fromProfile("XCornersTool", "PostPoints", 2, kPrePostPoints);
    m_nPostBlankOFF = fromProfile("XCornersTool", "PostBlankOFF", 6, kPostBlankOFF);
    // Turns is only passed through the dialog; nothing counts with it.
    m_nTurns = Profile::getInt("XCornersTool", "Turns", 6);
}

// Saves the current counts, including any accepted in the dialog, so the next tool made starts
// from them.
CXCorners::~CXCorners()
{
    Profile::writeInt("XCornersTool", "PrePoints", m_nPrePoints);
    Profile::writeInt("XCornersTool", "Points", m_nPoints);
    Profile::writeInt("XCornersTool", "PostPoints", m_nPostPoints);
    Profile::writeInt("XCornersTool", "PostBlankOFF", m_nPostBlankOFF);
    Profile::writeInt("XCornersTool", "Turns", m_nTurns);
}

void CXCorners::BuildFigure(CTOLVANView* pView, unsigned flags, QPoint start, QPoint pointer,
                            C3DObject& target)
{
    if (!pView)
        return;
    double x0 = start.x(), y0 = start.y(), x1 = pointer.x(), y1 = pointer.y();
    // Both ends snap, so the centre and both radii land on the grid.
    if (pView->m_bSnap) {
        pView->SnapToGridXY(x0, y0);
        pView->SnapToGridXY(x1, y1);
    }
    double rx = std::abs(x0 - x1);
    const double ry = std::abs(y0 - y1);
    if (flags & MK_LBUTTON)
        rx = ry;
    // A full turn in radians.
    constexpr double S = 6.2831854;
    const int n = m_nPoints;
    C3DPoint p;
    // Every corner appends, so a full picture ends the loop whatever the count.
    for (int j = 0; j <= n && target.GetPointCount() < C3DObject::kMaxPoints; ++j) {
        // For n = 4 the angles are 270, 360, 90, 180 and 270 degrees again. Since sin 270° is -1,
        // the first point sits ry above the centre in screen coordinates, and the next ones fall
        // right, below and left.
        const double a = (n == 0 ? 0 : j * S / n) + S / 4 * 3; // the first corner on top
        pView->ScreenToPoint(x0 + rx * std::cos(a), y0 + ry * std::sin(a), p);
        // Only the first point is marked Blank; every later point joins the outline.
        p.Blank = j == 0;
        target.AppendPoint(p);
    }
}

void CXCorners::EditOptions()
{
    CEllipseToolDlg dlg;
    dlg.m_nPrePoints = m_nPrePoints;
    dlg.m_nPoints = m_nPoints;
    dlg.m_nPostPoints = m_nPostPoints;
    dlg.m_nPostBlankOFF = m_nPostBlankOFF;
    dlg.m_nTurns = m_nTurns;
    // Cancel leaves all counts as they were.
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    m_nPrePoints = dlg.m_nPrePoints;
    m_nPoints = dlg.m_nPoints;
    m_nPostPoints = dlg.m_nPostPoints;
    m_nPostBlankOFF = dlg.m_nPostBlankOFF;
    m_nTurns = dlg.m_nTurns;
}
