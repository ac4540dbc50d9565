// The animator's frame commands: picture operations over the range From..To,
// the special functions, the recolouring from the palette and the ANI
// animation transfers. Each frame is read into a work picture, changed and
// written back to the same frame of the current output track.

#include "app/CAnimatorDlg.h"

#include "app/AnimatorCommandIds.h"
#include "app/CTOLVANDoc.h"
#include "engine/PicCodec.h"
#include "engine/halvern.h"
#include "model/Animation.h"
#include "model/C3DObject.h"
#include "model/EngineFrames.h"
#include "model/Globals.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

constexpr int kLastFrame = engineframes::kLastLibraryFrame;
// "Recolor all" goes over these frames; frame 0 and the frames above stay.
constexpr int kRecolorFirst = 1;
constexpr int kRecolorLast = 32000;

void showDone(QWidget* parent)
{
    MessageRequest r;
    r.text = QStringLiteral("Done...");
    r.parent = parent;
    MessageBox::show(r);
}

// The screen colour of a palette index in colour buffer 0.
void paletteColour(int index, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b)
{
    displaygetcolorbufferrgb(g_nTrack, 0, std::uint8_t(index), &r, &g, &b);
}

// Removes each point that repeats the last kept one in position, colour and
// blanking; the first point always stays. One pass instead of a deletion per
// point, with the same points left in the same order.
void deleteRepeatedPoints(C3DObject& picture)
{
    const int n = picture.GetPointCount();
    if (n < 2)
        return;
    C3DPoint* p = picture.m_points;
    int kept = 1;
    for (int i = 2; i <= n; ++i) {
        const C3DPoint& last = p[kept];
        const C3DPoint& q = p[i];
        const bool repeat = q.X == last.X && q.Y == last.Y && q.Z == last.Z && q.R == last.R &&
                            q.G == last.G && q.B == last.B && q.Blank == last.Blank;
        if (!repeat)
            p[++kept] = q;
    }
    picture.SetPointCount(kept);
}

} // namespace

void CAnimatorDlg::registerFrameCommands()
{
    using namespace animcmd;
    OnCommand(Flip, [this] { OnFlip(); });
    OnCommand(Flop, [this] { OnFlop(); });
    OnCommand(Optimize, [this] { OnOptimize(); });
    OnCommand(Maximize, [this] { OnMaximize(); });
    OnCommand(Center, [this] { OnCenter(); });
    OnCommand(Paint, [this] { OnPaint(); });
    OnCommand(SetPointRepeatsZero, [this] { OnSetPointRepeatsZero(); });
    OnCommand(DeleteDoublePoints, [this] { OnDeleteDoublePoints(); });
    OnCommand(OptimizeFrames, [this] { OnOptimizeFrames(); });
    OnCommand(ConvertPalToRgb, [this] { OnConvertPalToRgb(); });
    OnCommand(RemoveDoublePoints, [this] { OnRemoveDoublePoints(); });
    OnCommand(LoadAnimation, [this] { OnLoadAnimation(); });
    OnCommand(SavePendrixAni, [this] { OnSavePendrixAni(); });
    OnCommand(SaveDravikAni, [this] { OnSaveDravikAni(); });
    OnCommand(RecolorAll, [this] { OnRecolorAll(); });
}

namespace {

// A frame with more points than a picture holds would lose the rest when it
// is read into a picture and written back: such frames are left as they are.
bool fitsPicture(int frame)
{
    return displaygetpic(g_nTrack, std::uint16_t(frame)) <= C3DObject::kMaxPoints;
}

// Says how many frames a range command left unchanged because of their size.
void reportFramesLeft(int left, QWidget* parent)
{
    if (left == 0)
        return;
    MessageRequest r;
    r.text = QStringLiteral("%1 %2 more than %3 points, more than a picture holds, and %4 left "
                            "unchanged.")
                 .arg(left)
                 .arg(left == 1 ? QStringLiteral("frame holds") : QStringLiteral("frames hold"))
                 .arg(C3DObject::kMaxPoints)
                 .arg(left == 1 ? QStringLiteral("was") : QStringLiteral("were"));
    r.icon = MessageRequest::Warning;
    r.parent = parent;
    MessageBox::show(r);
}

} // namespace

int CAnimatorDlg::forEachFrameOfRange(const std::function<void(C3DObject&)>& op)
{
    const int from = std::clamp(m_nFrom, 0, kLastFrame);
    const int to = std::clamp(m_nTo, 0, kLastFrame);
    if (from > to)
        return 0;
    auto work = std::make_unique<C3DObject>();
    int left = 0;
    for (int i = from; i <= to; ++i) {
        if (!fitsPicture(i)) {
            ++left;
            continue;
        }
        work->FromEngine(g_nTrack, std::uint16_t(i));
        op(*work);
        work->ToEngine(g_nTrack, std::uint16_t(i));
    }
    return left;
}

void CAnimatorDlg::transformRange(bool allActive, const std::function<void(C3DObject&)>& op)
{
    // A refused From, To or Frame stops the command.
    if (!UpdateData(true))
        return;
    int left = 0;
    {
        WaitCursor wait;
        left = forEachFrameOfRange([&](C3DObject& picture) {
            if (allActive)
                picture.SetAllActive(true);
            op(picture);
        });
        repaintFrames();
    }
    reportFramesLeft(left, this);
}

void CAnimatorDlg::OnFlip()
{
    transformRange(true, [](C3DObject& p) { p.Flip(); });
}

void CAnimatorDlg::OnFlop()
{
    transformRange(true, [](C3DObject& p) { p.Flop(); });
}

void CAnimatorDlg::OnOptimize()
{
    transformRange(false, [](C3DObject& p) { p.Optimize(); });
}

void CAnimatorDlg::OnMaximize()
{
    transformRange(true, [](C3DObject& p) { p.Maximize(); });
}

void CAnimatorDlg::OnCenter()
{
    transformRange(true, [](C3DObject& p) { p.CenterActive(); });
}

void CAnimatorDlg::OnPaint()
{
    // The current drawing colour: its palette index and its true colour.
    const int color = g_cursorPoint.Color;
    const std::uint32_t rgb = std::uint32_t(g_cursorPoint.R) | std::uint32_t(g_cursorPoint.G) << 8 |
                              std::uint32_t(g_cursorPoint.B) << 16;
    transformRange(true, [&](C3DObject& p) { p.PaintActive(color, rgb); });
}

void CAnimatorDlg::OnSetPointRepeatsZero()
{
    if (!UpdateData(true))
        return;
    const int left = forEachFrameOfRange([](C3DObject& picture) {
        for (int i = 1; i <= picture.GetPointCount(); ++i)
            picture.SetRepeats(i, 0);
    });
    reportFramesLeft(left, this);
    showDone(this);
}

void CAnimatorDlg::OnDeleteDoublePoints()
{
    if (!UpdateData(true))
        return;
    const int left = forEachFrameOfRange(deleteRepeatedPoints);
    reportFramesLeft(left, this);
    showDone(this);
    repaintFrames();
}

void CAnimatorDlg::OnOptimizeFrames()
{
    if (!UpdateData(true))
        return;
    const int left = forEachFrameOfRange([](C3DObject& picture) { picture.Optimize(); });
    reportFramesLeft(left, this);
    showDone(this);
    repaintFrames();
}

void CAnimatorDlg::OnRemoveDoublePoints()
{
    if (!UpdateData(true))
        return;
    reportFramesLeft(forEachFrameOfRange([](C3DObject& picture) { picture.RemoveDoublePoints(); }),
                     this);
}

void CAnimatorDlg::OnConvertPalToRgb()
{
    if (!m_pDoc)
        return;
    if (!UpdateData(true))
        return;
    // Works in the document's current layer, which keeps the last frame read:
    // the user's picture there stays one Undo away.
    m_pDoc->SaveUndo();
    C3DObject& layer = m_pDoc->CurrentLayer();
    const int from = std::clamp(m_nFrom, 0, kLastFrame);
    const int to = std::clamp(m_nTo, 0, kLastFrame);
    int left = 0;
    for (int i = from; i <= to; ++i) {
        if (!fitsPicture(i)) {
            ++left;
            continue;
        }
        // Reading the frame also selects it in the engine for the point reads below.
        layer.FromEngine(g_nTrack, std::uint16_t(i));
        const int count = layer.GetPointCount();
        if (count == 0)
            continue;
        for (int j = 0; j < count; ++j) {
            std::int16_t x = 0, y = 0, z = 0;
            std::uint8_t color = 0, blank = 0, flag = 0, repeats = 0, part = 0, r = 0, g = 0, b = 0;
            displaygetpicstruct(g_nTrack, std::uint16_t(j), &x, &y, &z, &color, &blank, &flag,
                                &repeats, &part, &r, &g, &b);
            paletteColour(color, r, g, b);
            const int k = j + 1;
            layer.SetX(k, piccodec::coordFromEngineWord(x));
            layer.SetY(k, piccodec::coordFromEngineWord(y));
            layer.SetZ(k, piccodec::coordFromEngineWord(z));
            layer.SetColor(k, color);
            layer.SetBlank(k, blank != 0);
            layer.SetFlag(k, flag != 0);
            layer.SetRepeats(k, repeats);
            layer.SetPart(k, part);
            layer.SetPointRGB(k, r, g, b);
        }
        layer.ToEngine(g_nTrack, std::uint16_t(i));
    }
    m_pDoc->RedrawAllViews();
    repaintFrames();
    reportFramesLeft(left, this);
}

void CAnimatorDlg::OnLoadAnimation()
{
    if (!UpdateData(true))
        return;
    // The file dialog is part of the transfer: no wait cursor over it.
    CAnimation animation;
    animation.ToEngine(g_nTrack, std::clamp(m_nFrom, 0, kLastFrame));
    repaintFrames();
}

void CAnimatorDlg::OnSavePendrixAni()
{
    if (!UpdateData(true))
        return;
    CAnimation animation;
    animation.Export(g_nTrack, std::clamp(m_nFrom, 0, kLastFrame), std::clamp(m_nTo, 0, kLastFrame),
                     false);
}

void CAnimatorDlg::OnSaveDravikAni()
{
    // Like the other exports of that format, it says so instead of doing
    // nothing without a word.
    MessageRequest r;
    r.text = QStringLiteral("Not supported by this Version");
    r.parent = this;
    MessageBox::show(r);
}

void CAnimatorDlg::OnRecolorAll()
{
    int left = 0;
    {
        WaitCursor wait;
        left = recolorFrames();
        repaintFrames();
    }
    reportFramesLeft(left, this);
}

int CAnimatorDlg::recolorFrames()
{
    auto work = std::make_unique<C3DObject>();
    int left = 0;
    for (int i = kRecolorFirst; i <= kRecolorLast; ++i) {
        if (!fitsPicture(i)) {
            ++left;
            continue;
        }
        work->FromEngine(g_nTrack, std::uint16_t(i));
        for (int k = 1; k <= work->GetPointCount(); ++k) {
            std::uint8_t r = 0, g = 0, b = 0;
            paletteColour(work->GetColor(k), r, g, b);
            work->SetPointRGB(k, r, g, b);
        }
        work->ToEngine(g_nTrack, std::uint16_t(i));
    }
    return left;
}
