#include "editor/tools/CLineTool.h"

#include "editor/EditorDocument.h"
#include "editor/dialogs/CLineToolDlg.h"
#include "model/Bspline.h"
#include "model/Globals.h"
#include "model/ProfileKeys.h"
#include "platform/Profile.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QDialog>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// Spacing of the middle-button line's points in picture units. The distance
// is kept in 1/4096 of the cube's edge and read as the unsigned value it is
// stored as; a distance of 0 would divide by zero and is held to 1..4096.
double interpolationSpacing()
{
    const int stored = Profile::getInt(keys::kInterpolate, QStringLiteral("Distance"), 100);
    return clampInterpolateDistance(double(static_cast<unsigned>(stored))) / 4096;
}

} // namespace

CLineTool::CLineTool()
{
    m_nCursor = 130;
}

void CLineTool::BuildSegment(EditorDocument* pDoc, C3DPoint a, C3DPoint b)
{
    auto segment = std::make_unique<C3DObject>();
    segment->AppendPoint(a);
    segment->AppendPoint(b);
    ShowInViews(pDoc, *segment);
    m_segStart = a;
    m_segEnd = b;
}

void CLineTool::OnButtonDown(EditorDocument* pDoc, CTOLVANView*, unsigned flags, C3DPoint point,
                             QPoint)
{
    m_bDown = true;
    point.Blank = (flags & MK_RBUTTON) != 0;
    C3DPoint start = point;
    pDoc->CurrentLayer().GetLastPoint(start);
    BuildSegment(pDoc, start, point);
}

void CLineTool::OnMouseMove(EditorDocument* pDoc, CTOLVANView*, unsigned flags, C3DPoint point,
                            QPoint)
{
    const C3DObject& layer = pDoc->CurrentLayer();
    if (!m_bDown || layer.GetPointCount() == 0)
        return;
    point.Blank = (flags & MK_RBUTTON) != 0;
    C3DPoint start;
    layer.GetLastPoint(start);
    layer.SnapToNearestPoint(g_dLineDistance, point);
    BuildSegment(pDoc, m_segStart, m_segEnd); // erases the segment on screen
    BuildSegment(pDoc, start, point);
}

void CLineTool::OnButtonUp(EditorDocument* pDoc, CTOLVANView*, unsigned flags, C3DPoint point,
                           QPoint)
{
    C3DObject& layer = pDoc->CurrentLayer();
    if (flags & MK_MBUTTON) {
        pDoc->SaveUndo();
        C3DPoint start = point;
        layer.GetLastPoint(start);
        InterpolateLine(pDoc, start, point);
        m_bDown = false;
        pDoc->RedrawAllViews();
        pDoc->UpdateLaser();
        return;
    }
    if (!m_bDown)
        return;
    m_bDown = false;
    pDoc->SaveUndo();
    layer.SnapToNearestPoint(g_dLineDistance, point);
    point.Blank = (flags & MK_RBUTTON) != 0;
    const int count = layer.GetPointCount();
    if (count > 0 && layer.GetX(count) == point.X && layer.GetY(count) == point.Y &&
        layer.GetZ(count) == point.Z) {
        // A click on the last point lets the beam dwell there.
        layer.SetRepeats(count, std::min(layer.GetRepeats(count) + 1, 15));
    } else {
        layer.AppendPoint(point);
    }
    pDoc->RedrawAllViews();
    pDoc->UpdateLaser();
}

void CLineTool::InterpolateLine(EditorDocument* pDoc, C3DPoint s, C3DPoint e)
{
    C3DObject& layer = pDoc->CurrentLayer();
    double n = std::trunc(s.Distance3D(e) / interpolationSpacing());
    if (!std::isfinite(n))
        n = 0;
    const int count0 = layer.GetPointCount();
    // The points divide the line into n equal parts; a full layer takes no more.
    for (int i = 1; i < n && layer.GetPointCount() < C3DObject::kMaxPoints; ++i) {
        layer.AppendPoint(C3DPoint(s.X + (e.X - s.X) * i / n, s.Y + (e.Y - s.Y) * i / n,
                                   s.Z + (e.Z - s.Z) * i / n));
    }
    const int count1 = layer.GetPointCount();
    const int span = count1 - count0;
    m_bDown = false;

    const std::optional<QColor> chosen =
        ParamDialog::chooseColor(QStringLiteral("Color"), QColor(0, 0, 0));
    if (!chosen)
        return;
    const int r = chosen->red(), g = chosen->green(), b = chosen->blue();
    g_cursorPoint.SetRGB(r, g, b);
    // The former last point keeps its colour; the new points fade in whole
    // percent steps to the chosen colour.
    for (int i = std::max(count0, 1); i <= count1; ++i) {
        const double f = span == 0 ? 0 : ((i - count0) * 100 / span) / 100.0;
        layer.SetR(i, static_cast<unsigned char>(std::trunc(s.R + (r - s.R) * f)));
        layer.SetG(i, static_cast<unsigned char>(std::trunc(s.G + (g - s.G) * f)));
        layer.SetB(i, static_cast<unsigned char>(std::trunc(s.B + (b - s.B) * f)));
    }
    e.SetRGB(r, g, b);
    layer.AppendPoint(e);
    m_segStart = s;
    m_segEnd = e;

    auto empty = std::make_unique<C3DObject>();
    ShowInViews(pDoc, *empty);
    pDoc->RedrawAllViews();
    pDoc->UpdateLaser();
}

void CLineTool::EditOptions()
{
    CLineToolDlg dlg;
    dlg.m_dDistance = g_dLineDistance;
    if (dlg.DoModal() == QDialog::Accepted)
        g_dLineDistance = dlg.m_dDistance;
}
