// Pictures, frames and animations to and from the engine's frame memory.

#include "model/Animation.h"
#include "model/C3DObject.h"

#include "engine/PicCodec.h"
#include "engine/halvern.h"
#include "model/EngineFrames.h"
#include "platform/MessageBox.h"
#include "platform/Raster.h"

#include <QPainter>

#include <algorithm>
#include <vector>

void C3DObject::ToEngine(int track, std::uint16_t frame) const
{
    // Called after every edit: one engine call per point, no allocation.
    for (int i = 1; i <= m_nCount; ++i) {
        const C3DPoint& p = m_points[i];
        displaysetpicstruct(track, std::uint16_t(i - 1), piccodec::engineWordFromCoord(p.X),
                            piccodec::engineWordFromCoord(p.Y), piccodec::engineWordFromCoord(p.Z),
                            std::uint8_t(p.Color), p.Blank, p.Flag, std::uint8_t(p.Repeats),
                            std::uint8_t(p.Part), p.R, p.G, p.B);
    }
    displaysetpic(track, frame, std::uint16_t(m_nCount));
}

void C3DObject::FromEngine(int track, std::uint16_t frame)
{
    displaygetpic(track, frame);
    std::uint16_t count = 0;
    displaygetpiccnt(track, &count);
    SetPointCount(std::min<int>(count, kMaxPoints));
    for (int i = 1; i <= m_nCount; ++i) {
        std::int16_t x = 0, y = 0, z = 0;
        std::uint8_t color = 0, blank = 0, flag = 0, repeats = 0, part = 0, r = 0, g = 0, b = 0;
        displaygetpicstruct(track, std::uint16_t(i - 1), &x, &y, &z, &color, &blank, &flag,
                            &repeats, &part, &r, &g, &b);
        // The animator's grid reads 24 frames a paint: the plain fields are
        // written directly, the ranged ones through their setters.
        C3DPoint& p = m_points[i];
        p.X = piccodec::coordFromEngineWord(x);
        p.Y = piccodec::coordFromEngineWord(y);
        p.Z = piccodec::coordFromEngineWord(z);
        SetColor(i, color);
        p.Blank = blank != 0;
        p.Flag = flag != 0;
        SetRepeats(i, repeats);
        SetPart(i, part);
        p.R = r;
        p.G = g;
        p.B = b;
        p.Active = false;
    }
}

void C3DObject::DrawThumbnail(QPainter& dc, int left, int top, int width, int height) const
{
    const QRect rect(left, top, width, height);
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.fillRect(rect, m_nCount > 0 ? QColor(Qt::black) : QColor(127, 127, 127));
    drawEtchedEdge(dc, rect);
    // Every drawn point is a line from the pen's position to it, in its own
    // colour, end pixel included (a one-pixel pen's square cap sets it, also
    // for a line of no length). The colours are opaque, so within a run of
    // one colour the order does not show: each run is one call of separate
    // lines (a polyline's joints set other pixels) with one pen.
    thread_local std::vector<QLine> lines;
    lines.clear();
    QRgb runColour = 0;
    auto flush = [&] {
        if (lines.empty())
            return;
        dc.setPen(QPen(QColor::fromRgb(runColour), 1));
        dc.drawLines(lines.data(), int(lines.size()));
        lines.clear();
    };
    QPoint pos;
    for (int i = 1; i <= m_nCount; ++i) {
        const C3DPoint& p = m_points[i];
        const QPoint at(truncToPixel(p.X * (width - 1) + left),
                        truncToPixel(p.Y * (height - 1) + top));
        if (p.Blank || i == 1) {
            pos = at;
            continue;
        }
        const QRgb colour = qRgb(p.R, p.G, p.B);
        if (colour != runColour)
            flush();
        runColour = colour;
        // A point on the pixel where the run's last line ended (many, in a
        // small drawing of a large picture) sets nothing new.
        if (at != pos || lines.empty() || lines.back().p2() != at)
            lines.emplace_back(pos, at);
        pos = at;
    }
    flush();
    dc.restore();
}

void CPicture::ToEngine(int track, std::uint16_t frame) const
{
    // A frame holds at most 65535 points: the count is a 16-bit word, and a
    // larger one would wrap onto the first points.
    const int count = std::clamp(m_nCount, 0, std::min(int(m_points.size()), kMaxFramePoints));
    for (int k = 0; k < count; ++k) {
        const PicPoint& p = m_points[std::size_t(k)];
        DisplaySetPicPoint(track, std::uint16_t(k), p.x, p.y, p.z, p.attr[0], p.attr[1], p.attr[2],
                           p.attr[3], p.attr[4]);
    }
    displaysetpic(track, frame, std::uint16_t(count));
}

void CPicture::FromEngine(int track, std::uint16_t frame)
{
    Clear();
    const std::uint16_t count = std::uint16_t(displaygetpic(track, frame));
    if (count == 0)
        return;
    m_points.resize(count);
    for (int k = 0; k < count; ++k) {
        PicPoint& p = m_points[std::size_t(k)];
        DisplayGetPicPoint(track, std::uint16_t(k), &p.x, &p.y, &p.z, &p.attr[0], &p.attr[1],
                           &p.attr[2], &p.attr[3], &p.attr[4]);
    }
    m_nCount = count;
}

void CAnimation::FromEngine(int track, int from, int to)
{
    Clear();
    if (from > to)
        std::swap(from, to);
    // At most every 16-bit frame once, whatever range a caller passes.
    m_nCount = int(std::min<long long>(static_cast<long long>(to) - from + 1, 65536));
    m_pictures.resize(std::size_t(m_nCount));
    for (int k = 0; k < m_nCount; ++k)
        m_pictures[std::size_t(k)].FromEngine(track, std::uint16_t(from + k));
}

void CAnimation::ToEngine(int track, int first)
{
    LoadDialog();
    const int count = std::clamp(m_nCount, 0, int(m_pictures.size()));
    // The library ends below the program's own frames: pictures past it are
    // left out rather than written over the edit frame or wrapped onto frame 0.
    static_assert(kLastFrame == engineframes::kLastLibraryFrame);
    int stored = 0;
    for (int k = 0; k < count; ++k) {
        const long long number = static_cast<long long>(first) + k;
        if (number < 0 || number > kLastFrame)
            continue;
        m_pictures[std::size_t(k)].ToEngine(track, std::uint16_t(number));
        ++stored;
    }
    if (stored < count) {
        MessageRequest r;
        r.text = QStringLiteral("The animation does not fit below frame %1: %2 of its %3 "
                                "pictures were not stored.")
                     .arg(kLastFrame)
                     .arg(count - stored)
                     .arg(count);
        r.icon = MessageRequest::Warning;
        MessageBox::show(r);
    }
}

void CAnimation::Export(int track, int first, int last, bool flag)
{
    if (flag)
        return;
    FromEngine(track, first, last);
    SaveDialog();
}
