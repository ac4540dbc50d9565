#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// The part of the window that must lie on a screen horizontally and
// vertically; a window placed further off is brought back.
constexpr qint64 kMinVisible = 100;

std::array<qint32*, 11> fields(WindowPlacement& p)
{
    return {&p.length, &p.flags,      &p.showCmd,   &p.minX,        &p.minY,        &p.maxX,
            &p.maxY,   &p.normalLeft, &p.normalTop, &p.normalRight, &p.normalBottom};
}

} // namespace

QRect WindowPlacement::normalRect() const
{
    // The exclusive edges come from a file and may be the lowest integer:
    // step back from them in 64 bits and keep the result an int.
    auto inclusive = [](qint32 edge) {
        return int(std::max<qint64>(qint64(edge) - 1, std::numeric_limits<int>::min()));
    };
    return QRect(QPoint(normalLeft, normalTop),
                 QPoint(inclusive(normalRight), inclusive(normalBottom)));
}

void WindowPlacement::setNormalRect(const QRect& rect)
{
    normalLeft = rect.left();
    normalTop = rect.top();
    normalRight = rect.left() + rect.width();
    normalBottom = rect.top() + rect.height();
}

QByteArray WindowPlacement::toBytes() const
{
    QByteArray bytes(Size, Qt::Uninitialized);
    WindowPlacement copy = *this;
    char* out = bytes.data();
    for (qint32* f : fields(copy)) {
        qToLittleEndian<qint32>(*f, out);
        out += 4;
    }
    return bytes;
}

std::optional<WindowPlacement> WindowPlacement::fromBytes(const QByteArray& bytes)
{
    if (bytes.size() != Size)
        return std::nullopt;
    WindowPlacement p;
    const char* in = bytes.constData();
    for (qint32* f : fields(p)) {
        *f = qFromLittleEndian<qint32>(in);
        in += 4;
    }
    return p;
}

WindowPlacement placementOf(const QWidget& widget)
{
    WindowPlacement p;
    QRect normal = widget.normalGeometry();
    if (!normal.isValid())
        normal = widget.geometry();
    p.setNormalRect(normal);

    const Qt::WindowStates state = widget.windowState();
    if (state & Qt::WindowMinimized) {
        p.showCmd = WindowPlacement::ShowMinimized;
        if (state & Qt::WindowMaximized)
            p.flags |= WindowPlacement::RestoreToMaximized;
    } else if (state & Qt::WindowMaximized) {
        p.showCmd = WindowPlacement::ShowMaximized;
    }
    return p;
}

bool applyPlacement(QWidget& widget, const WindowPlacement& placement, const QList<QRect>& screens)
{
    if (placement.length != WindowPlacement::Size)
        return false;
    // 64-bit arithmetic: the fields come from a file and may be anything.
    const qint64 left = placement.normalLeft;
    const qint64 top = placement.normalTop;
    const qint64 width = qint64(placement.normalRight) - left;
    const qint64 height = qint64(placement.normalBottom) - top;
    if (width <= 0 || height <= 0 || width > QWIDGETSIZE_MAX || height > QWIDGETSIZE_MAX)
        return false;

    bool maximise = placement.showCmd == WindowPlacement::ShowMaximized;
    const bool minimised = placement.showCmd == WindowPlacement::ShowMinimized ||
                           placement.showCmd == 6 /* minimise */ ||
                           placement.showCmd == 7 /* minimised, inactive */;
    if (minimised && (placement.flags & WindowPlacement::RestoreToMaximized))
        maximise = true;

    QRect normal{int(left), int(top), int(width), int(height)};
    // A window left on a second monitor reopens there.
    const bool onAScreen = std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) {
        const qint64 screenLeft = screen.x();
        const qint64 screenTop = screen.y();
        return left - screenLeft <= screen.width() - kMinVisible &&
               top - screenTop <= screen.height() - kMinVisible &&
               left + width - screenLeft >= kMinVisible && top + height - screenTop >= kMinVisible;
    });
    if (!onAScreen) {
        const QRect primary = screens.isEmpty() ? QRect() : screens.front();
        const int w = int(std::min<qint64>(width, std::max(primary.width(), 1)));
        const int h = int(std::min<qint64>(height, std::max(primary.height(), 1)));
        normal = QRect(primary.topLeft(), QSize(w, h));
        maximise = true;
    }

    const Qt::WindowStates sizeStates =
        Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
    widget.setWindowState(widget.windowState() & ~sizeStates);
    widget.setGeometry(normal);
    if (maximise)
        widget.setWindowState(widget.windowState() | Qt::WindowMaximized);
    return true;
}

QList<QRect> desktopScreens()
{
    QList<QRect> rects;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        rects << primary->geometry();
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            rects << screen->geometry();
    return rects;
}
