#include "editor/tools/CTransformTool.h"

#include "editor/EditorDocument.h"
#include "engine/halvern.h"
#include "model/Globals.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

enum : unsigned {
    VK_SPACE = 0x20,
    VK_F2 = 0x71,
    VK_F3 = 0x72,
    VK_F4 = 0x73,
    VK_F5 = 0x74,
    VK_F7 = 0x76,
    VK_F8 = 0x77,
};

// A picture coordinate as an engine offset: 65535 per unit, cut toward zero
// and held to the range of an int far outside the picture.
int offset(double v)
{
    const double scaled = std::trunc(v * 65535);
    if (!(scaled == scaled))
        return 0;
    return int(std::clamp(scaled, double(INT_MIN), double(INT_MAX)));
}

struct Target {
    int track;
    std::uint16_t sub;
    std::uint8_t index;
};

Target targetOf(const EditorDocument* pDoc)
{
    return {g_nTrack, std::uint16_t(pDoc->m_nEngineSub), std::uint8_t(pDoc->m_nTransformIndex)};
}

// The engine recomputes the preview of the track; the preview window shows it.
void showChange(EditorDocument* pDoc)
{
    displayvisualupdate(g_nTrack);
    if (pDoc->IsPreviewWindowOpen())
        pDoc->InvalidatePreviewWindow();
}

} // namespace

CTransformTool::CTransformTool()
{
    m_nCursor = 130;
}

void CTransformTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CTransformTool::OnButtonUp(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CTransformTool::OnMouseMove(EditorDocument* pDoc, CTOLVANView*, unsigned flags, C3DPoint point,
                                 QPoint)
{
    if (!pDoc || !(flags & (MK_LBUTTON | MK_RBUTTON)))
        return;
    const double f = (flags & MK_CONTROL) ? 4 : (flags & MK_SHIFT) ? 2 : 1;
    const double X = point.X, Y = point.Y, Z = point.Z;
    const Target t = targetOf(pDoc);
    switch (m_nMode) {
    case PreTranslation:
        displaypre(t.track, t.sub, t.index, offset((X - 0.5) * f), offset((Y - 0.5) * f),
                   offset((Z - 0.5) * f));
        break;
    case PostTranslation:
        displaypost(t.track, t.sub, t.index, offset((X - 0.5) * f), offset((Y - 0.5) * f),
                    offset((Z - 0.5) * f));
        break;
    case Rotation:
        // The first angle follows the height, the second the width, the
        // third the depth.
        displayang(t.track, t.sub, t.index, Y * f * 360, X * f * 360, Z * f * 360);
        break;
    case Scale:
        displayscale(t.track, t.sub, t.index, (X + 0.5) * f, (Y + 0.5) * f, (Z + 0.5) * f);
        break;
    case Pipeline: displaypipeline(t.track, t.sub, offset(Z * f)); break;
    default: return;
    }
    showChange(pDoc);
}

void CTransformTool::OnKeyDown(EditorDocument* pDoc, CTOLVANView*, unsigned key, unsigned, unsigned)
{
    if (!pDoc)
        return;
    const Target t = targetOf(pDoc);
    switch (key) {
    case VK_SPACE:
        displayinittrack(t.track);
        displayframe(t.track, t.sub, std::uint16_t(pDoc->m_nEditFrame));
        showChange(pDoc);
        break;
    case VK_F2: m_nMode = Rotation; break;
    case VK_F3: m_nMode = PreTranslation; break;
    case VK_F4: m_nMode = PostTranslation; break;
    case VK_F5: m_nMode = Scale; break;
    case VK_F7: m_nMode = Pipeline; break;
    case VK_F8:
        // The neutral transform: what a drag to the picture's centre sets.
        // The pipeline value stays.
        displayang(t.track, t.sub, t.index, 180, 180, 180);
        displaypre(t.track, t.sub, t.index, 0, 0, 0);
        displaypost(t.track, t.sub, t.index, 0, 0, 0);
        displayscale(t.track, t.sub, t.index, 1.0, 1.0, 1.0);
        showChange(pDoc);
        break;
    default: break;
    }
}
