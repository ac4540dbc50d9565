// Background images opened in a view (Bitmap, Open): any file, whatever its
// name says, either leaves the view's image and the remembered path as they
// were and says so (when the program's decoding makes no image of it) or
// gives the view an opaque image of the decoded size whose pixels are the
// decoded ones over black. The commands that read the image under the points
// then keep every depth within 0.25..0.75 and every colour one of the
// image's or white. The first byte of an input picks the file's suffix.

#include "FuzzSupport.h"

#include "QuietDocument.h"
#include "editor/CTOLVANView.h"
#include "platform/FileDialog.h"
#include "platform/ImageFile.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

enum : int { kBitmapOpen = 32891, kMapColorOntoDepth = 32893, kMapRgbToColor = 32920 };

EditorDocument& document()
{
    return fuzz::quietDocument();
}

CTOLVANView& view()
{
    static CTOLVANView* v = [] {
        // Qt refuses images larger than its allocation limit; a lower one
        // keeps a small file that claims a huge image from taking a second
        // of every run, and the reading and drawing are the same for less.
        QImageReader::setAllocationLimit(16);
        auto* view = new CTOLVANView(&document());
        view->resize(200, 200);
        return view;
    }();
    return *v;
}

bool near(int a, int b)
{
    return std::abs(a - b) <= 2;
}

// The shown pixel of a decoded one: the colour over black.
bool shownAs(QRgb shown, QRgb decoded)
{
    const int a = qAlpha(decoded);
    return qAlpha(shown) == 255 && near(qRed(shown), qRed(decoded) * a / 255) &&
           near(qGreen(shown), qGreen(decoded) * a / 255) &&
           near(qBlue(shown), qBlue(decoded) * a / 255);
}

} // namespace

VEXTOR_FUZZ_TARGET(image)
{
    static const char* const kSuffixes[] = {"bmp", "jpg", "png", "gif", "img"};
    fuzz::Reader in(data, size);
    const char* suffix = kSuffixes[in.byte() % 5];
    const std::string rest = in.rest();
    const QString name = QStringLiteral("background.") + QLatin1String(suffix);
    fuzz::writeScratchFile(name, reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());
    const QString path = fuzz::scratchFolder() + QLatin1Char('/') + name;

    CTOLVANView& v = view();
    // An image and a path from before, which a file that gives none keeps.
    v.m_pBitmap = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    Profile::writeString(QStringLiteral("Bitmap"), QStringLiteral("load"),
                         QStringLiteral("before"));
    fuzz::answerDialogs();
    int messages = 0;
    MessageBox::setResponder([&messages](const MessageRequest&) {
        ++messages;
        return MessageAnswer::Ok;
    });
    FileDialog::setResponder([&path](const FileDialogRequest&) { return QStringList{path}; });
    v.OnCmdMsg(kBitmapOpen);
    fuzz::answerDialogs();

    // The image as the program decodes it.
    const QImage decoded = readImageFile(path);
    if (decoded.isNull()) {
        FUZZ_CHECK(v.m_pBitmap && v.m_pBitmap->size() == QSize(1, 1));
        FUZZ_CHECK(Profile::getString(QStringLiteral("Bitmap"), QStringLiteral("load"), {}) ==
                   QStringLiteral("before"));
        FUZZ_CHECK(messages == 1);
        return 0;
    }
    FUZZ_CHECK(messages == 0);
    FUZZ_CHECK(v.m_pBitmap);
    const QImage& shown = *v.m_pBitmap;
    FUZZ_CHECK(shown.size() == decoded.size());
    FUZZ_CHECK(shown.format() == QImage::Format_RGB32);
    FUZZ_CHECK(Profile::getString(QStringLiteral("Bitmap"), QStringLiteral("load"), {}) == path);
    // Compared as colours: an indexed image's own comparison and pixel
    // lookup read past a damaged colour table.
    const QImage colours = decoded.convertToFormat(QImage::Format_ARGB32);
    // Qt's BMP reader leaves the pixels of a file that ends early unset
    // (seen as two readings that differ): there is nothing to compare.
    if (readImageFile(path).convertToFormat(QImage::Format_ARGB32) != colours)
        return 0;
    // Corners, centre and a spread of pixels.
    const int w = shown.width(), h = shown.height();
    for (int k = 0; k < 64; ++k) {
        const int x = k < 4 ? (k & 1) * (w - 1) : (k * 7919) % w;
        const int y = k < 4 ? (k >> 1) * (h - 1) : (k * 104729) % h;
        FUZZ_CHECK(shownAs(shown.pixel(x, y), colours.pixel(x, y)));
    }

    // Points across the view and beyond it, every one active.
    C3DObject& layer = document().CurrentLayer();
    layer.SetPointCount(0);
    for (int i = 0; i < 25; ++i) {
        C3DPoint p((i % 5) * 0.3 - 0.1, (i / 5) * 0.3 - 0.1, 0.5);
        p.Active = true;
        layer.AppendPoint(p);
    }
    v.m_bStretch = rest.size() % 2 == 0;
    v.OnCmdMsg(kMapColorOntoDepth);
    v.OnCmdMsg(kMapRgbToColor);
    for (int i = 1; i <= layer.GetPointCount(); ++i) {
        FUZZ_CHECK(layer.GetZ(i) >= 0.25 && layer.GetZ(i) <= 0.75);
        const QRgb c = qRgb(layer.GetR(i), layer.GetG(i), layer.GetB(i));
        bool found = c == qRgb(255, 255, 255);
        for (int y = 0; y < h && !found && w * h <= 4096; ++y)
            for (int x = 0; x < w && !found; ++x)
                found = shown.pixel(x, y) == (c | 0xFF000000u);
        FUZZ_CHECK(found || w * h > 4096);
    }
    return 0;
}
