#include "editor/tools/CTextTool.h"

#include "editor/CTOLVANView.h"
#include "editor/EditorDocument.h"
#include "editor/dialogs/CTextDlg.h"
#include "engine/halvern.h"
#include "model/Globals.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/TextCodec.h"
#include "platform/WaitCursor.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

const QString kToolSection = QStringLiteral("TextTool");

// The scale of a placed text in percent, as the text dialog stores it; a
// value edited by hand is held to the dialog's range.
double textScale()
{
    const int size = Profile::getInt(QStringLiteral("Text"), QStringLiteral("Size"), 75);
    return std::clamp(size, int(CTextDlg::kMinSize), int(CTextDlg::kMaxSize)) / 100.0;
}

// The 8-bit code of a character as the laser fonts number their glyphs
// (Windows-1252; a character it lacks is '?').
unsigned char glyphCode(char32_t c)
{
    const QByteArray bytes = encodeWindows1252(QString::fromUcs4(&c, 1));
    return bytes.isEmpty() ? '?' : static_cast<unsigned char>(bytes.front());
}

} // namespace

CTextTool::CTextTool()
    : m_strText(Profile::getString(kToolSection, QStringLiteral("Text"), QString())),
      m_strFont(
          Profile::getString(kToolSection, QStringLiteral("Font"), CTextDlg::DefaultLaserFont())),
      m_nTTF(Profile::getInt(kToolSection, QStringLiteral("bTTF"), 1))
{
    m_nCursor = 153;
}

CTextTool::~CTextTool()
{
    Profile::writeString(kToolSection, QStringLiteral("Text"), m_strText);
    Profile::writeString(kToolSection, QStringLiteral("Font"), m_strFont);
    Profile::writeInt(kToolSection, QStringLiteral("bTTF"), m_nTTF);
}

void CTextTool::OnButtonDown(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

void CTextTool::OnMouseMove(EditorDocument*, CTOLVANView*, unsigned, C3DPoint, QPoint) {}

bool CTextTool::RunTextDialog()
{
    CTextDlg dlg(this);
    dlg.m_strText = m_strText;
    dlg.m_strFont = m_strFont;
    dlg.m_dSpacing = m_dSpacing;
    dlg.m_dSizeX = m_dSizeX;
    dlg.m_dSizeY = m_dSizeY;
    dlg.m_nTTF = m_nTTF;
    if (dlg.DoModal() != QDialog::Accepted)
        return false;
    m_strText = dlg.m_strText;
    m_strFont = dlg.m_strFont;
    m_dSpacing = dlg.m_dSpacing;
    m_dSizeX = dlg.m_dSizeX;
    m_dSizeY = dlg.m_dSizeY;
    m_nTTF = dlg.m_nTTF;
    if (m_nTTF)
        SetOutline(dlg.m_outline);
    return true;
}

void CTextTool::SetOutline(const std::vector<OutlinePoint>& outline)
{
    m_outline.clear();
    m_outline.reserve(outline.size() * 2);
    bool pendingStart = true;
    C3DPoint start;
    for (const OutlinePoint& q : outline) {
        C3DPoint p;
        p.X = q.x;
        p.Y = q.y;
        p.Blank = pendingStart;
        pendingStart = false;
        m_outline.push_back(p);
        if ((q.type & PathPoint::TypeMask) == PathPoint::Start)
            start = p;
        if (q.type & PathPoint::CloseSubpath) {
            // The figure returns to its start; the next one begins with a jump.
            C3DPoint back;
            back.X = start.X;
            back.Y = start.Y;
            m_outline.push_back(back);
            pendingStart = true;
        }
    }
}

void CTextTool::OnButtonUp(EditorDocument* pDoc, CTOLVANView* pView, unsigned, C3DPoint,
                           QPoint pixel)
{
    if (!RunTextDialog())
        return;
    QString error;
    // The text is set into a copy of the layer, which replaces the layer only
    // when every glyph was found: a failed text leaves the user's picture and
    // its selection as they were, without an undo step.
    auto placed = std::make_unique<C3DObject>(pDoc->CurrentLayer());
    {
        WaitCursor wait;
        C3DObject& layer = *placed;
        layer.SetAllActive(false);
        C3DPoint click;
        pView->ScreenToPoint(pixel.x(), pixel.y(), click);
        const C3DPoint lock = g_axisLock;
        // Values typed into the dialog's size fields are not used.
        m_dSizeX = m_dSizeY = 1.0;
        if (m_nTTF)
            PlaceOutline(layer, pView->m_nProjection, click, lock);
        else
            error = PlaceLaserFont(layer, pView, pixel);
        if (error.isEmpty()) {
            const double s = textScale();
            layer.ScaleActivePlane(pView->m_nProjection, s, s, 0.5, 0.5);
            layer.Optimize();
        }
    }
    if (!error.isEmpty()) {
        MessageBox::error(error);
        return;
    }
    pDoc->SaveUndo();
    pDoc->CurrentLayer() = *placed;
    pDoc->RedrawAllViews();
    pDoc->UpdateLaser();
}

void CTextTool::PlaceOutline(C3DObject& layer, int projection, const C3DPoint& click,
                             const C3DPoint& lock)
{
    double minX = 20000, minY = 20000, maxX = -20000, maxY = -20000;
    for (const C3DPoint& r : m_outline) {
        minX = std::min(minX, r.X), maxX = std::max(maxX, r.X);
        minY = std::min(minY, r.Y), maxY = std::max(maxY, r.Y);
    }
    // Scaled evenly by the right edge unless the text is higher than wide,
    // which is then scaled by its bottom edge downwards. An outline that
    // reaches no positive coordinate keeps its size.
    const double sx = maxX > 0 ? 1 / maxX : 1.0;
    double sy = maxY > 0 ? 1 / maxY : 1.0;
    if (sx < sy)
        sy = sx;
    for (C3DPoint& r : m_outline) {
        r.X = (r.X - minX) * sx;
        r.Y = (r.Y - minY) * sy;
    }

    double cu = click.X, cv = click.Y;
    if (projection == 1)
        cv = click.Z;
    else if (projection == 2)
        cu = click.Z;
    C3DPoint p;
    for (std::size_t i = 0; i < m_outline.size(); ++i) {
        const double u = m_outline[i].X + cu, v = m_outline[i].Y + cv;
        switch (projection) {
        case 1: p.X = u, p.Z = v; break;
        case 2: p.Z = u, p.Y = v; break;
        default: p.X = u, p.Y = v; break;
        }
        if (lock.LockX)
            p.X = lock.X;
        if (lock.LockY)
            p.Y = lock.Y;
        if (lock.LockZ)
            p.Z = lock.Z;
        p.Active = true;
        p.Repeats = 0;
        p.Blank = i == 0 || m_outline[i].Blank;
        layer.AppendPoint(p);
    }
}

QString CTextTool::PlaceLaserFont(C3DObject& layer, CTOLVANView* pView, QPoint pixel)
{
    const LaserTextLayout text =
        LayOutLaserFont(m_strText, m_strFont, m_dSpacing, m_dSizeX, m_dSizeY, pixel.x(), pixel.y());
    if (!text.error.isEmpty())
        return text.error;
    for (const LaserTextPoint& q : text.points) {
        // The view makes the picture point: the current drawing attributes,
        // its snapping and the axis locks.
        C3DPoint p;
        pView->ScreenToPoint(q.x, q.y, p);
        p.Repeats = q.repeats;
        p.Active = true;
        p.Blank = q.blank;
        layer.AppendPoint(p);
    }
    return {};
}

LaserTextLayout CTextTool::LayOutLaserFont(const QString& text, const QString& font, double spacing,
                                           double sizeX, double sizeY, double x, double y)
{
    LaserTextLayout out;
    const QByteArray folder = QFile::encodeName(font);
    auto glyph = std::make_unique<C3DObject>();
    for (const char32_t c : text.toUcs4()) {
        if (c == U' ') {
            x = std::trunc(x + (1 + spacing) * 25);
            continue;
        }
        const unsigned char code = glyphCode(c);
        const QString expected = font + QString::asprintf("%03u.pic", unsigned(code));
        out.failedChar = c;
        // The engine names the glyph's file in a 256-byte buffer that holds
        // the folder on the way in.
        char buffer[256] = {};
        if (folder.size() >= qsizetype(sizeof buffer)) {
            out.error = ArchiveError(ArchiveError::FileNotFound, expected).message();
            return out;
        }
        std::memcpy(buffer, folder.constData(), std::size_t(folder.size()));
        DisplayCharToFont(code, buffer);
        buffer[sizeof buffer - 1] = '\0';
        const QString path = QFile::decodeName(buffer);
        try {
            if (path.isEmpty())
                throw ArchiveError(ArchiveError::FileNotFound, expected);
            glyph->LoadFile(path);
        } catch (const ArchiveError& e) {
            out.error = e.message();
            return out;
        }
        out.failedChar = 0;
        glyph->SetAllActive(true);
        double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
        glyph->GetActiveBounds(minX, minY, minZ, maxX, maxY, maxZ);
        // An empty glyph has no extent: the pen moves by the spacing alone.
        const double width = maxX - minX;
        const int count = glyph->GetPointCount();
        for (int i = 1; i <= count; ++i) {
            C3DPoint g;
            glyph->GetPoint(i, g);
            out.points.push_back({x + (g.X - minX) * 100 * sizeX, y + g.Y * 100 * sizeY,
                                  std::min(g.Repeats, 15), i == 1 || g.Blank});
        }
        x = std::trunc(x + (width + spacing) * 100);
    }
    return out;
}
