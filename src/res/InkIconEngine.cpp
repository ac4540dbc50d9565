/*
 * Draws the program's SVG pictures in the current palette's colours: the drawing's two fixed
 * colours are swapped in its text for the palette's window text and base colours, and the result
 * is rendered centred at the largest size of its own proportions. SVG text and drawing sizes are
 * cached per path under one mutex, because prerender starts a thread that renders a list of
 * pictures ahead into a shared table. pixmap looks first in QPixmapCache, then in that table, and
 * only then renders, greying the picture for the disabled mode.
 */
#include "res/InkIconEngine.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QThread>

#include <memory>

namespace {

// The colours the drawings are written in; colored replaces every occurrence of this exact text,
// so a drawing that writes them otherwise (upper case, rgb()) keeps its own colours.
const QByteArray kInk = QByteArrayLiteral("#2e3436");
const QByteArray kPaper = QByteArrayLiteral("#ffffff");

// The caches below are shared with the thread that draws the tool bars'
// pictures ahead (prerender).
QMutex& cacheMutex()
{
    static QMutex mutex;
    return mutex;
}

// The SVG text of a file, read once.
QByteArray source(const QString& path)
{
    // A file that cannot be opened is stored as empty text, so it is not opened again and every
    // later call gets the empty text.
    QMutexLocker lock(&cacheMutex());
    static QHash<QString, QByteArray> sources;
    auto it = sources.find(path);
    if (it == sources.end()) {
        QFile file(path);
        it = sources.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return *it;
}

// Pictures drawn ahead, by path, size and colours.
QHash<QString, QImage>& drawnAhead()
{
    static QHash<QString, QImage> images;
    return images;
}

// The key holds the fitted size and both colours, so pictures drawn ahead in an old palette are
// simply never found after the palette changes.
QString drawnAheadKey(const QString& path, const QSize& size, const QColor& ink,
                      const QColor& paper)
{
    return QStringLiteral("%1:%2x%3:%4:%5")
        .arg(path)
        .arg(size.width())
        .arg(size.height())
        .arg(ink.rgba())
        .arg(paper.rgba());
}

std::unique_ptr<QThread>& prerenderThread()
{
    static std::unique_ptr<QThread> thread;
    return thread;
}

QByteArray colored(const QString& path, const QColor& ink, const QColor& paper)
{
    QByteArray svg = source(path);
    svg.replace(kInk, ink.name().toLatin1());
    svg.replace(kPaper, paper.name().toLatin1());
    return svg;
}

// The largest rectangle of the drawing's proportions centred in size.
QRect fitted(const QSize& drawing, const QSize& size)
{
    // Example: a 16x8 drawing in 24x24 scales to 24x12 and lies at (0, 6).
    if (drawing.isEmpty() || size.isEmpty())
        return {};
    const QSize fit = drawing.scaled(size, Qt::KeepAspectRatio);
    return QRect(QPoint((size.width() - fit.width()) / 2, (size.height() - fit.height()) / 2), fit);
}

// Rounds half up for the non-negative channel values used here: mix(255, 0, 0.38) is 255 - 96.9 +
// 0.5 = 158.6, so 158.
int mix(int from, int to, double amount)
{
    return int(from + (to - from) * amount + 0.5);
}

} // namespace

InkIconEngine::InkIconEngine(const QString& path) : m_path(path) {}

namespace {

// The integer size of a plain viewBox="0 0 w h" of the drawing's root
// element, read from the text; empty for anything else. Every toolbar needs
// the sizes of all its icons when it is built, and reading them this way
// spares a full parse of each drawing at start-up.
QSize plainViewBoxSize(const QByteArray& svg)
{
    // The viewBox must lie between "<svg" and its first '>', so a viewBox of a later element is
    // not taken; a missing '>' gives -1 and fails the check.
    const qsizetype root = svg.indexOf("<svg");
    const qsizetype rootEnd = svg.indexOf('>', root);
    const qsizetype at = svg.indexOf("viewBox=\"", root);
    if (root < 0 || at < 0 || at > rootEnd)
        return {};
    // Nine is the length of viewBox=" up to the opening quote; "0 0 24 24" gives 24x24, while "0 0
    // 24.5 24" fails toInt and falls back to the full parse.
    const qsizetype from = at + 9;
    const qsizetype to = svg.indexOf('"', from);
    const QList<QByteArray> numbers = svg.mid(from, to - from).simplified().split(' ');
    if (numbers.size() != 4)
        return {};
    int values[4];
    for (int k = 0; k < 4; ++k) {
        bool ok = false;
        values[k] = numbers[k].toInt(&ok);
        if (!ok)
            return {};
    }
    if (values[0] != 0 || values[1] != 0 || values[2] <= 0 || values[3] <= 0)
        return {};
    return {values[2], values[3]};
}

} // namespace

QSize InkIconEngine::drawingSize(const QString& path)
{
    // An empty size is cached too, so a missing or broken drawing is parsed only once.
    static QHash<QString, QSize> sizes;
    {
        QMutexLocker lock(&cacheMutex());
        const auto it = sizes.constFind(path);
        if (it != sizes.constEnd())
            return *it;
    }
    // The lock is not held while parsing, so two threads may work out the same size; both insert
    // the same value.
    const QByteArray svg = source(path);
    QSize size = plainViewBoxSize(svg);
    if (size.isEmpty()) {
        QSvgRenderer renderer(svg);
        size = renderer.isValid() ? renderer.viewBox().size() : QSize();
    }
    QMutexLocker lock(&cacheMutex());
    sizes.insert(path, size);
    return size;
}

void InkIconEngine::prerender(const QStringList& paths, const QSize& size)
{
    // Destroying a running QThread is an error in Qt, so the previous run is waited for before the
    // pointer is replaced; it also keeps a single writer thread at a time.
    finishPrerender();
    // The palette is read on the calling thread and its colours are captured by value for the
    // thread.
    const QPalette palette = QGuiApplication::palette();
    const QColor ink = palette.color(QPalette::Active, QPalette::WindowText);
    const QColor paper = palette.color(QPalette::Active, QPalette::Base);
    prerenderThread().reset(QThread::create([paths, size, ink, paper] {
        for (const QString& path : paths) {
            // The same fitted size that actualSize gives, so the key matches what pixmap later
            // asks for.
            const QSize actual = fitted(drawingSize(path), size).size();
            if (actual.isEmpty())
                continue;
            const QImage image = render(path, actual, ink, paper);
            QMutexLocker lock(&cacheMutex());
            drawnAhead().insert(drawnAheadKey(path, actual, ink, paper), image);
        }
    }));
    prerenderThread()->start();
}

void InkIconEngine::finishPrerender()
{
    // Does nothing when no run was started; afterwards no thread object remains.
    if (prerenderThread()) {
        prerenderThread()->wait();
        prerenderThread().reset();
    }
}

QImage InkIconEngine::render(const QString& path, const QSize& size, const QColor& ink,
                             const QColor& paper)
{
    // A drawing that does not parse yields a transparent image of the asked size; an empty size
    // yields a null image.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(colored(path, ink, paper));
    if (!renderer.isValid() || size.isEmpty())
        return image;
    QPainter painter(&image);
    renderer.render(&painter, fitted(renderer.viewBox().size(), size));
    return image;
}

QImage InkIconEngine::greyed(const QImage& image, const QColor& background)
{
    // Grey levels keep the drawing's detail; pulling them two thirds of the
    // way to the background makes the button read as unavailable.
    constexpr double kStrength = 0.38;
    // Working unpremultiplied means semi-transparent edges are greyed on their true colours, and
    // their alpha is kept as it was.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const int grey = qGray(p);
            // Example: background 240 and grey 0 give 240 - 91.2 + 0.5 = 149.3, so 149.
            line[x] = qRgba(mix(background.red(), grey, kStrength),
                            mix(background.green(), grey, kStrength),
                            mix(background.blue(), grey, kStrength), qAlpha(p));
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QPixmap InkIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    Q_UNUSED(state);
    // Empty when the drawing is missing or unparsable, giving a null pixmap.
    const QSize actual = actualSize(size, mode, state);
    if (actual.isEmpty())
        return {};
    const QPalette palette = QGuiApplication::palette();
    const QColor ink = palette.color(QPalette::Active, QPalette::WindowText);
    const QColor paper = palette.color(QPalette::Active, QPalette::Base);
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    // The window colour is in the key because greyed blends towards it.
    const QString cacheKey = QStringLiteral("vextor-ink:%1:%2x%3:%4:%5:%6:%7")
                                 .arg(m_path)
                                 .arg(actual.width())
                                 .arg(actual.height())
                                 .arg(int(mode == QIcon::Disabled))
                                 .arg(ink.rgba())
                                 .arg(paper.rgba())
                                 .arg(window.rgba());
    QPixmap pm;
    if (QPixmapCache::find(cacheKey, &pm))
        return pm;
    QImage image;
    {
        QMutexLocker lock(&cacheMutex());
        // value gives a null image when nothing was drawn ahead; entries stay in the table after
        // use.
        image = drawnAhead().value(drawnAheadKey(m_path, actual, ink, paper));
    }
    if (image.isNull())
        image = render(m_path, actual, ink, paper);
    if (mode == QIcon::Disabled)
        image = greyed(image, window);
    pm = QPixmap::fromImage(image);
    QPixmapCache::insert(cacheKey, pm);
    return pm;
}

void InkIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                          QIcon::State state)
{
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Asked for in device pixels: a 24x24 rect at ratio 2 asks for 48x48, which is then drawn into
    // 24x24 logical pixels, centred.
    QPixmap pm = pixmap(rect.size() * dpr, mode, state);
    pm.setDevicePixelRatio(dpr);
    const QSize logical = pm.size() / dpr;
    painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - logical.width()) / 2,
                                                      (rect.height() - logical.height()) / 2),
                              logical),
                        pm);
}

QSize InkIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    return fitted(drawingSize(m_path), size).size();
}

QIconEngine* InkIconEngine::clone() const
{
    return new InkIconEngine(m_path);
}

QString InkIconEngine::key() const
{
    return QStringLiteral("VextorInk");
}

QString InkIconEngine::iconName()
{
    return m_path;
}

bool InkIconEngine::isNull()
{
    return drawingSize(m_path).isEmpty();
}

QList<QSize> InkIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    const QSize s = drawingSize(m_path);
    if (s.isEmpty())
        return {};
    // The drawing's own size and its double, as 16x16 and 32x32.
    return {s, s * 2};
}
