// The view's settings, dialogs and background-image commands: grid and size,
// the display switches, the background image (opened from a file, made by the
// gradient plug-in, or cleared) and the two commands that take depths or
// colours from it, the exchange picture "Temp.pic" shared with other
// programs, the output flags of all views, and the reset of the stored
// positions of the modeless windows.

#include "editor/CTOLVANView.h"

#include "editor/EditorDocument.h"
#include "editor/ScanningFlags.h"
#include "editor/ViewPrinting.h"
#include "editor/dialogs/ViewDialogs.h"
#include "engine/halvern.h"
#include "model/Globals.h"
#include "model/ProfileKeys.h"
#include "model/ScanningKeys.h"
#include "platform/Archive.h"
#include "platform/FileDialog.h"
#include "platform/ImageFile.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/PluginLoader.h"
#include "platform/Profile.h"
#include "platform/WaitCursor.h"
#include "platform/widgets/WindowPosition.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <cmath>
#include <memory>

namespace {

enum : int {
    kViewSize = 32777,
    kShowCrosshair = 32810,
    kGrid = 32814,
    kShowPoints = 32850,
    kBitmapOpen = 32891,
    kBitmapNew = 32892,
    kMapColorOntoDepth = 32893,
    kBitmapStretch = 32894,
    kMapRgbToColor = 32920,
    kBitmapVisible = 32962,
    kViewGradient = 33001,
    kSendPicToTemp = 33012,
    kGetPicFromTemp = 33013,
    kResetWindowPositions = 33045,
    kFilePrint = 57607,
    kFilePrintDirect = 57608,
    kFilePrintPreview = 57609,
};

const QString kBitmapSection = QStringLiteral("Bitmap");
const QString kBitmapLoad = QStringLiteral("load");
const QString kGradientPlugin = QStringLiteral("Tarvoss.dll");
// Far beyond any background image a view could show.
constexpr qint64 kMaxImageFile = qint64(512) << 20;

// The data folder of the profile, with a trailing "/".
QString dataFolder()
{
    return withTrailingSlash(Profile::getString(keys::kPathToData, keys::kPath, g_strDataPath));
}

// The picture other programs exchange with the editor.
QString tempPicturePath()
{
    return dataFolder() + QStringLiteral("Temp/Temp.pic");
}

// The image as the view shows it: opaque, with black behind transparent pixels.
std::unique_ptr<QImage> opaqueImage(const QImage& image)
{
    if (image.isNull() || image.width() <= 0)
        return nullptr;
    auto out = std::make_unique<QImage>(image.size(), QImage::Format_RGB32);
    out->fill(Qt::black);
    QPainter painter(out.get());
    // An image with a colour table is converted first: drawing looks up an
    // index beyond the table (a damaged file's) past the table's end and
    // shows whatever lies there, where the conversion gives it no colour.
    if (image.colorCount() > 0)
        painter.drawImage(0, 0, image.convertToFormat(QImage::Format_ARGB32));
    else
        painter.drawImage(0, 0, image);
    return out;
}

// The background pixel that the drawing puts under a point; white where no
// image pixel lies under it.
QRgb pixelUnder(CTOLVANView& view, const C3DPoint& point)
{
    constexpr QRgb kWhite = qRgb(255, 255, 255);
    const QImage& image = *view.m_pBitmap;
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0)
        return kWhite;
    const QSize square = view.GetViewSize();
    const QPoint scroll = view.GetScrollPosition();
    const QPoint q = view.WorldToScreen(point);
    double fx, fy;
    if (view.m_bStretch) {
        const double s = double(square.height()) / std::max(w, h);
        const int w2 = int(w * s), h2 = int(h * s);
        const int ox = (square.width() - w2) / 2 - scroll.x();
        const int oy = (square.height() - h2) / 2 - scroll.y();
        // Rounded down, so that a point just left of or above the image
        // does not read its first column or row.
        fx = std::floor((double(q.x()) - ox) / s);
        fy = std::floor((double(q.y()) - oy) / s);
    } else {
        fx = double(q.x()) - ((square.width() - w) / 2 - scroll.x());
        fy = double(q.y()) - ((square.height() - h) / 2 - scroll.y());
    }
    if (!(fx >= 0 && fx < w && fy >= 0 && fy < h))
        return kWhite;
    return image.pixel(int(fx), int(fy));
}

void OnOptionsGrid(CTOLVANView& view)
{
    CGridDlg dlg(&view);
    dlg.m_nX = view.m_nGridX;
    dlg.m_nY = view.m_nGridY;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    view.m_nGridX = dlg.m_nX;
    view.m_nGridY = dlg.m_nY;
    view.Invalidate();
}

void OnViewSize(CTOLVANView& view)
{
    CViewSizeDlg dlg(&view);
    dlg.m_cx = view.GetViewSize().width();
    dlg.m_cy = view.GetViewSize().height();
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    view.SetViewSize(dlg.m_cx, dlg.m_cy);
    view.Invalidate();
}

void OnBitmapNew(CTOLVANView& view)
{
    MessageRequest request;
    request.text = QStringLiteral("Clear bitmap ?");
    request.title = QStringLiteral("Bitmap");
    request.icon = MessageRequest::Warning;
    request.buttons = MessageRequest::YesNo;
    request.defaultAnswer = MessageAnswer::No; // Enter keeps the bitmap
    request.parent = &view;
    if (MessageBox::show(request) != MessageAnswer::Yes)
        return;
    view.m_pBitmap.reset();
    view.Invalidate();
}

void OnBitmapOpen(CTOLVANView& view)
{
    const QString stored =
        Profile::getString(kBitmapSection, kBitmapLoad, QStringLiteral("/bitmap/"));
    FileDialogRequest request;
    request.mode = FileDialogRequest::Open;
    // The stored value is the last image chosen; the dialog starts in its folder.
    request.folder = QFileInfo(stored).isDir() ? stored : GetPathDirectory(stored);
    request.filter =
        QStringLiteral("Image files (*.bmp,*.jpg,*.png,*.gif)|*.bmp;*.jpg;*.png;*.gif|");
    request.parent = &view;
    const QString path = FileDialog::runSingle(request);
    if (path.isEmpty())
        return;
    // Read through the file gate: a named pipe chosen here would otherwise
    // hold the whole program in its open. A file that gives no image keeps
    // the image shown and the path remembered, and says so.
    QString error;
    const QImage image = readImageFile(path, &error, kMaxImageFile);
    if (image.isNull()) {
        MessageBox::error(error, &view);
        return;
    }
    view.m_pBitmap = opaqueImage(image);
    Profile::writeString(kBitmapSection, kBitmapLoad, path);
    view.Invalidate();
}

void OnViewGradient(CTOLVANView& view)
{
    if (!PluginLoader::load(kGradientPlugin)) {
        MessageBox::error(PluginLoader::missingPluginMessage(
                              QStringLiteral("Can not load Tarvoss.dll"), kGradientPlugin,
                              QStringLiteral("The gradient maker")),
                          &view);
        return;
    }
    using GetBmp = unsigned char (*)();
    const auto getBmp = reinterpret_cast<GetBmp>(PluginLoader::resolve(kGradientPlugin, "Get_BMP"));
    if (!getBmp) {
        MessageBox::error(QStringLiteral("Function Get_BMP not found in Tarvoss.dll"), &view);
        return;
    }
    if (getBmp() == 0) {
        const QString path = dataFolder() + QStringLiteral("Gradient/Gradient.bmp");
        // A Windows bitmap whatever its content says; an unreadable one
        // leaves the view without a background.
        QByteArray bytes;
        try {
            bytes = Archive::readFile(path, kMaxImageFile);
        } catch (const ArchiveError&) {
        }
        view.m_pBitmap = opaqueImage(decodeImage(bytes, QStringLiteral("bmp")));
    }
    if (EditorDocument* doc = view.GetDocument())
        doc->RedrawAllViews();
    else
        view.Invalidate();
}

// Both mapping commands change the picture: they take an undo copy and
// repaint and update the laser like every other edit.
void OnBitmapMapColorOntoDepth(CTOLVANView& view)
{
    EditorDocument* doc = view.GetDocument();
    if (!doc || !view.m_pBitmap)
        return;
    C3DObject& layer = doc->CurrentLayer();
    if (!layer.HasActive()) {
        view.Invalidate();
        return;
    }
    WaitCursor wait;
    doc->SaveUndo();
    const int count = layer.GetPointCount();
    for (int i = 1; i <= count; ++i) {
        if (!layer.IsActive(i))
            continue;
        const QRgb c = pixelUnder(view, layer.m_points[i]);
        const double luminance = (0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c)) / 255.0;
        layer.SetZ(i, 0.25 + 0.5 * luminance);
    }
    doc->RedrawAllViews();
    doc->UpdateLaser();
}

void OnBitmapMapRgbToColor(CTOLVANView& view)
{
    EditorDocument* doc = view.GetDocument();
    if (!doc || !view.m_pBitmap)
        return;
    WaitCursor wait;
    doc->SaveUndo();
    C3DObject& layer = doc->CurrentLayer();
    const int count = layer.GetPointCount();
    for (int i = 1; i <= count; ++i) {
        const QRgb c = pixelUnder(view, layer.m_points[i]);
        layer.SetPointRGB(i, std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)),
                          std::uint8_t(qBlue(c)));
    }
    view.Invalidate();
    doc->RedrawAllViews();
    doc->UpdateLaser();
}

void OnFileGetPicFromTemp(CTOLVANView& view)
{
    EditorDocument* doc = view.GetDocument();
    if (!doc)
        return;
    C3DObject& layer = doc->CurrentLayer();
    // Read into a copy so that a failed read neither changes the layer nor
    // leaves an undo step behind.
    auto loaded = std::make_unique<C3DObject>(layer);
    try {
        loaded->LoadFile(tempPicturePath());
    } catch (const ArchiveError& e) {
        MessageBox::error(e.message(), &view);
        return;
    }
    doc->SaveUndo();
    layer = *loaded;
    loaded.reset();
    doc->UpdateLaser();
    doc->RedrawAllViews();
    view.ApplyDisplayFlags();
    view.Invalidate();
    layer.SetAllActive(false);
    doc->RedrawAllViews();
    view.ApplyDisplayFlags();
}

void OnFileSendPicToTemp(CTOLVANView& view)
{
    EditorDocument* doc = view.GetDocument();
    if (!doc)
        return;
    const QString path = tempPicturePath();
    // A fresh data folder may not have the exchange folder yet.
    QDir().mkpath(GetPathDirectory(path));
    try {
        doc->CurrentLayer().SaveFile(path);
    } catch (const ArchiveError& e) {
        MessageBox::error(e.message(), &view);
        return;
    }
    view.Invalidate();
}

void OnViewResetStoredWindowpos(CTOLVANView& view)
{
    using Window = EditorDocument::ModelessWindow;
    constexpr Window kWindows[] = {Window::Preview, Window::ScanningParameter, Window::ActivePoint};
    EditorDocument* doc = view.GetDocument();
    bool wasOpen[std::size(kWindows)] = {};
    // Closed first: closing stores a window's position, which is then reset.
    if (doc)
        for (std::size_t k = 0; k < std::size(kWindows); ++k)
            wasOpen[k] = doc->CloseModelessWindow(kWindows[k]);
    // Without a stored place each window opens at its default place, on
    // screen below the main window's menu bar.
    for (const char* section : {"ActivePointDlg", "LaserDlg", "ScanningParameterDlg"})
        WindowPosition::forget(QString::fromLatin1(section));
    if (doc)
        for (std::size_t k = 0; k < std::size(kWindows); ++k)
            if (wasOpen[k])
                doc->OpenModelessWindow(kWindows[k]);
}

} // namespace

void CTOLVANView::ApplyDisplayFlags()
{
    const bool rgb = scanningkeys::isSet(scanningkeys::kRGBFlag);
    const std::uint16_t word = scanningFlagWord(true);
    const std::uint16_t sub = std::uint16_t(m_pDoc ? m_pDoc->m_nEngineSub : 0);
    // Every view sends the same word; the engine sees it once per view.
    const std::vector<CTOLVANView*> self{this};
    for (CTOLVANView* view : m_pDoc ? m_pDoc->Views() : self) {
        view->m_bRGBDisplay = rgb;
        displayflags(g_nTrack, sub, word);
        displayvisualupdate(g_nTrack);
        view->Invalidate();
    }
    if (m_pDoc)
        m_pDoc->InvalidatePreviewWindow();
}

void CTOLVANView::registerViewCommands()
{
    // Display switches of this view; Stretch is only offered with an image.
    struct Switch {
        int id;
        bool CTOLVANView::*flag;
        bool needsImage;
    };
    const Switch switches[] = {
        {kShowCrosshair, &CTOLVANView::m_bShowCrosshair, false},
        {kShowPoints, &CTOLVANView::m_bShowPoints, false},
        {kBitmapStretch, &CTOLVANView::m_bStretch, true},
        {kBitmapVisible, &CTOLVANView::m_bShowBitmap, false},
    };
    for (const Switch& s : switches) {
        OnCommand(s.id, [this, f = s.flag] {
            this->*f = !(this->*f);
            Invalidate();
        });
        OnUpdateUI(s.id, [this, s](CCmdUI& ui) {
            ui.SetCheck(this->*s.flag);
            if (s.needsImage)
                ui.Enable(m_pBitmap != nullptr);
        });
    }

    OnCommand(kGrid, [this] { OnOptionsGrid(*this); });
    OnCommand(kViewSize, [this] { OnViewSize(*this); });

    OnCommand(kBitmapOpen, [this] { OnBitmapOpen(*this); });
    OnCommand(kViewGradient, [this] { OnViewGradient(*this); });
    const std::pair<int, void (*)(CTOLVANView&)> imageCommands[] = {
        {kBitmapNew, OnBitmapNew},
        {kMapColorOntoDepth, OnBitmapMapColorOntoDepth},
        {kMapRgbToColor, OnBitmapMapRgbToColor},
    };
    for (const auto& [id, handler] : imageCommands) {
        OnCommand(id, [this, h = handler] { h(*this); });
        OnUpdateUI(id, [this](CCmdUI& ui) { ui.Enable(m_pBitmap != nullptr); });
    }

    OnCommand(kGetPicFromTemp, [this] { OnFileGetPicFromTemp(*this); });
    OnCommand(kSendPicToTemp, [this] { OnFileSendPicToTemp(*this); });
    OnCommand(kResetWindowPositions, [this] { OnViewResetStoredWindowpos(*this); });

    // Printing draws this view, the active pane, onto the page.
    OnCommand(kFilePrint, [this] { ViewPrinting::OnFilePrint(*this, false); });
    OnCommand(kFilePrintDirect, [this] { ViewPrinting::OnFilePrint(*this, true); });
    OnCommand(kFilePrintPreview, [this] { ViewPrinting::OnFilePrintPreview(*this); });
}
