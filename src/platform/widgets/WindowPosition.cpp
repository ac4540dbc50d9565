#include "platform/widgets/WindowPosition.h"

#include "platform/Profile.h"
#include "platform/X11Display.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMargins>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

namespace {

// Distance of a window without a stored place from the corner of the free
// area below the owner's menu bar.
constexpr int kDefaultInset = 24;
// The cascade of windows at the default place: the offset from one window to
// the next, and how many places are tried before the first is taken again.
constexpr int kCascadeStep = 32;
constexpr int kCascadeSteps = 12;
// How long after a show the window manager may take to frame a window.
constexpr int kFramingWaitMs = 5000;

// The frame that the last framed window had; the best guess for a window
// that the window manager has not framed yet.
QMargins& lastMargins()
{
    static QMargins margins;
    return margins;
}

// The frame around a top-level window as the window system reports it now.
// The widget's own frame geometry is not asked: it is refreshed only when the
// window moves, and a window that the manager frames without moving its
// client area would keep the frame it had before.
QMargins marginsOf(const QWidget& w)
{
    if (const QWindow* handle = w.windowHandle())
        return handle->frameMargins();
    return {};
}

bool isFramed(const QWidget& w)
{
    return !marginsOf(w).isNull();
}

QRect frameOf(const QWidget& w)
{
    return w.geometry().marginsAdded(marginsOf(w));
}

// The window a modeless window belongs to: its parent's window, else the
// application's visible main window.
const QWidget* ownerOf(const QWidget& window)
{
    if (const QWidget* parent = window.parentWidget())
        return parent->window();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible() && qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

QMargins estimatedMargins(const QWidget& window)
{
    if (isFramed(window))
        return marginsOf(window);
    if (!lastMargins().isNull())
        return lastMargins();
    const QWidget* owner = ownerOf(window);
    if (owner && owner->isVisible() && isFramed(*owner) &&
        !(owner->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return marginsOf(*owner);
    return {};
}

QScreen* screenOf(const QWidget* owner)
{
    if (owner && owner->isVisible())
        if (QScreen* s = owner->screen())
            return s;
    return QGuiApplication::primaryScreen();
}

// The screen whose available area the rectangle covers most; none when it
// lies on no screen.
const QScreen* screenUnder(const QRect& rect)
{
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->availableGeometry() & rect;
        const qint64 area = qint64(common.width()) * common.height();
        if (!common.isEmpty() && area > bestArea) {
            best = s;
            bestArea = area;
        }
    }
    return best;
}

// Moves a rectangle of the given size at `pos` inside `area`, its top kept
// at `top` or below; a window larger than the area keeps its top-left corner
// (and so its title bar) inside.
QPoint clampInto(QPoint pos, QSize size, const QRect& area, int top)
{
    const int x = std::max(area.left(), std::min(pos.x(), area.right() + 1 - size.width()));
    const int y = std::max(top, std::min(pos.y(), area.bottom() + 1 - size.height()));
    return QPoint(x, y);
}

// Whether another visible window (not a main window) has its frame's
// top-left corner close to `at`.
bool defaultPlaceTaken(const QWidget& window, QPoint at)
{
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &window || !w->isVisible() || qobject_cast<const QMainWindow*>(w) ||
            w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            continue;
        const QPoint d = frameOf(*w).topLeft() - at;
        if (std::abs(d.x()) < kCascadeStep / 2 && std::abs(d.y()) < kCascadeStep / 2)
            return true;
    }
    return false;
}

// The owner's menu bar on the screen; empty while the owner shows none.
QRect menuBarOf(const QWidget* owner)
{
    if (!owner || !owner->isVisible())
        return {};
    const auto* bar = owner->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar || !bar->isVisible())
        return {};
    return QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
}

// The first of the places from `start` down and to the right, one cascade
// step apart, where no other window sits; `start` again when all are taken.
QPoint cascadeFrom(const QWidget& window, QPoint start, QSize frameSize, const QRect& area, int top)
{
    QPoint wanted = start;
    for (int step = 0; step < kCascadeSteps; ++step) {
        const QPoint at = clampInto(wanted, frameSize, area, top);
        if (!defaultPlaceTaken(window, at))
            return at;
        wanted += QPoint(kCascadeStep, kCascadeStep);
    }
    return clampInto(start, frameSize, area, top);
}

// The owner's working parts that a window should leave visible, by the
// owner's method of that name.
QList<QRect> areasOf(const QWidget* owner, const char* method)
{
    QList<QRect> areas;
    if (owner && owner->isVisible() &&
        owner->metaObject()->indexOfMethod(QByteArray(method).append("()").constData()) >= 0)
        QMetaObject::invokeMethod(const_cast<QWidget*>(owner), method, Qt::DirectConnection,
                                  Q_RETURN_ARG(QList<QRect>, areas));
    return areas;
}

// The highest, then leftmost, place in the area whose frame covers none of
// the rectangles, tried along their right and bottom edges.
std::optional<QPoint> besideAreas(const QList<QRect>& keepClear, QSize frameSize, const QRect& area,
                                  int top)
{
    QList<int> xs{area.left(), area.right() + 1 - frameSize.width()};
    QList<int> ys{top};
    for (const QRect& r : keepClear) {
        xs << r.right() + 1;
        ys << r.top() << r.bottom() + 1;
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (int y : ys)
        for (int x : xs) {
            const QRect frame(QPoint(x, y), frameSize);
            if (y < top || frame.left() < area.left() || frame.right() > area.right() ||
                frame.bottom() > area.bottom())
                continue;
            if (std::none_of(keepClear.begin(), keepClear.end(),
                             [&](const QRect& r) { return r.intersects(frame); }))
                return frame.topLeft();
        }
    return std::nullopt;
}

QPoint defaultPlace(const QWidget& window, QSize frameSize, WindowPosition::DefaultPlace how)
{
    const QWidget* owner = ownerOf(window);
    QScreen* screen = screenOf(owner);
    if (!screen)
        return QPoint(0, 0);
    const QRect area = screen->availableGeometry();
    int top = area.top();
    const QRect barRect = menuBarOf(owner);
    if (barRect.intersects(area))
        top = std::max(top, barRect.bottom() + 1);
    if (const QList<QRect> keepClear = how == WindowPosition::DefaultPlace::BesideOwnerWork
                                           ? areasOf(owner, "keepClearAreas")
                                           : QList<QRect>();
        !keepClear.isEmpty()) {
        // Beside the owner's working parts, on free space where there is
        // room, else over as few of the parts it would rather keep clear as
        // it must, the least important first; on a screen too small for
        // that, at its right edge, where the least of them lies.
        const QList<QRect> prefer = areasOf(owner, "preferClearAreas");
        std::optional<QPoint> beside;
        for (qsizetype n = prefer.size(); n >= 0 && !beside; --n)
            beside = besideAreas(keepClear + prefer.first(n), frameSize, area, top);
        return cascadeFrom(window,
                           beside.value_or(QPoint(area.right() + 1 - frameSize.width(), top)),
                           frameSize, area, top);
    }
    // Windows opened at the default place cascade: each steps down and to
    // the right of one that already sits there, so that no title bar hides
    // under another window.
    return cascadeFrom(window, QPoint(area.left() + kDefaultInset, top + kDefaultInset), frameSize,
                       area, top);
}

// Puts the frame's top-left corner at `pos` for a framed window; an unframed
// window is moved by the position Qt keeps for its frame.
void putFrameAt(QWidget& window, QPoint pos)
{
    if (!isFramed(window)) {
        window.move(pos);
        return;
    }
    if (frameOf(window).topLeft() == pos)
        return;
    // The client area by the real frame: a client position is honoured by
    // every window manager, a frame position not by all.
    const QMargins m = marginsOf(window);
    window.setGeometry(QRect(pos + QPoint(m.left(), m.top()), window.size()));
}

// Does its work on a window again once the window manager has framed it,
// then removes itself; it gives up when no frame comes (no window manager).
// While the manager takes the window into its frame, Qt may briefly report
// the client area relative to the frame, so the work waits until the
// window's geometry has been quiet for a moment.
//
// A window that is framed already may be about to get another frame: a
// window manager restoring a maximised window gives it back its size and the
// borders of a normal window, and on a busy machine the new borders can
// follow the new size by half a second or more. Qt sends no event when the
// frame changes, so the watch looks at it whenever it looks at the window.
// Such a window is worked on once its size has changed (its place and frame
// may change before its size, which is still the maximised one then), and
// again when its frame changes; the watch ends once both have changed.
// It works only on a window that the window system has where Qt says it is
// and inside its frame, never on a size the window passes through.
class FramingWatch : public QObject {
public:
    FramingWatch(QWidget& window, std::function<void(QWidget&)> work)
        : QObject(&window), m_window(&window), m_work(std::move(work)),
          m_reframing(isFramed(window)), m_startSize(window.size()),
          m_startMargins(marginsOf(window)), m_seenMargins(m_startMargins)
    {
        setObjectName(QStringLiteral("WindowPosition::FramingWatch"));
        m_settle.setSingleShot(true);
        m_settle.setInterval(kSettleMs);
        connect(&m_settle, &QTimer::timeout, this, [this] { settled(); });
        window.installEventFilter(this);
        if (window.isVisible())
            arm();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            switch (event->type()) {
            case QEvent::Show: arm(); [[fallthrough]];
            case QEvent::Move:
            case QEvent::Resize:
                if (m_armed)
                    m_settle.start();
                break;
            default: break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int kSettleMs = 120;

    void arm()
    {
        if (m_armed)
            return;
        m_armed = true;
        m_settle.start();
        QTimer::singleShot(kFramingWaitMs, this, [this] { givenUp(); });
    }
    void settled()
    {
        if (!m_window || !m_window->isVisible() || !plausiblyFramed(*m_window)) {
            m_settle.start(); // not framed yet: look again
            return;
        }
        if (!settledOnServer(*m_window)) {
            m_settle.start(); // the window manager is still at work: look again
            return;
        }
        const QMargins margins = marginsOf(*m_window);
        if (margins != m_seenMargins) {
            m_seenMargins = margins; // the frame has just changed: wait for quiet
            m_settle.start();
            return;
        }
        if (m_reframing && m_window->size() == m_startSize) {
            m_settle.start(); // not yet restored
            return;
        }
        lastMargins() = margins;
        m_work(*m_window);
        if (m_reframing && margins == m_startMargins) {
            m_settle.start(); // the frame of the new state is still to come
            return;
        }
        finish();
    }
    // No frame came, or a window manager keeps the same frame in both states.
    void givenUp()
    {
        if (m_reframing && m_window && m_window->isVisible() && plausiblyFramed(*m_window) &&
            settledOnServer(*m_window))
            m_work(*m_window);
        finish();
    }
    // Whether the window system has the window where Qt says it is, and
    // inside its frame. A window manager restoring a maximised window may
    // first grow it to the larger of both sizes (the maximised width with the
    // normal height, say) and then shrink it to the normal size; on a busy
    // machine the program can see the first step well before the second.
    // Fitting that passing size would ask the window manager, once it has
    // restored the window, for the fitted passing size: the maximised width
    // would stay.
    static bool settledOnServer(const QWidget& w)
    {
        const qreal ratio = w.devicePixelRatioF();
        // Only at a ratio of 1 are Qt's coordinates the server's.
        const QRect native = ratio == 1.0 ? w.geometry() : QRect();
        return X11Display::windowSettledAt(w.winId(), native);
    }
    // A frame around the client with a title bar above it.
    static bool plausiblyFramed(const QWidget& w)
    {
        const QMargins m = marginsOf(w);
        return m.top() > 0 && m.left() >= 0 && m.right() >= 0 && m.bottom() >= 0;
    }
    void finish()
    {
        m_settle.stop();
        if (m_window)
            m_window->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> m_window;
    std::function<void(QWidget&)> m_work;
    QTimer m_settle;
    bool m_armed = false;
    // Framed already when the watch began: the frame is about to change.
    const bool m_reframing;
    const QSize m_startSize;
    const QMargins m_startMargins;
    QMargins m_seenMargins;
};

// Runs the work now and, on a display with a window manager, again once the
// window is framed: only then is the size of its frame known. A framed
// window may still be moving and about to be framed anew (a window manager
// restores a maximised window after telling it so): `untilQuiet` has the
// work wait for that too, and not run now, while the window still has the
// size of its former state (with, on a busy machine, the place or the frame
// of the new one already: fitting that onto the screen would give the
// window the size of the screen instead of its own).
void nowAndWhenFramed(QWidget& window, const std::function<void(QWidget&)>& work,
                      bool untilQuiet = false)
{
    // Windows of the offscreen platform never get a frame.
    const bool watch = (untilQuiet || !isFramed(window)) &&
                       QGuiApplication::platformName() != QLatin1String("offscreen");
    if (!watch || !untilQuiet || !isFramed(window))
        work(window);
    if (watch)
        new FramingWatch(window, work);
}

// Shrinks a window whose frame is larger than the area it is given,
// returning the frame size it has then (a window keeps its minimum size).
QSize shrinkInto(QWidget& window, QSize frameSize, const QRect& area)
{
    const QSize fitted = frameSize.boundedTo(area.size());
    if (fitted == frameSize || area.isEmpty())
        return frameSize;
    const QMargins m = estimatedMargins(window);
    window.resize(fitted.shrunkBy(m));
    return window.size().grownBy(m);
}

// The placement of placeFor, with a window larger than the screen it goes to
// shrunk to that screen first.
void placeShrunk(QWidget& window, std::optional<QPoint> stored, QSize frameSize,
                 WindowPosition::DefaultPlace how)
{
    QPoint at = WindowPosition::placeFor(window, stored, frameSize, how);
    const QSize fitted =
        shrinkInto(window, frameSize, WindowPosition::availableAreaFor(QRect(at, frameSize)));
    if (fitted != frameSize)
        at = WindowPosition::placeFor(window, stored, fitted, how);
    putFrameAt(window, at);
}

} // namespace

QRect WindowPosition::availableAreaFor(const QRect& frame)
{
    const QScreen* screen = screenUnder(frame);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect WindowPosition::fitOnScreen(const QRect& frame)
{
    const QRect area = availableAreaFor(frame);
    if (area.isEmpty())
        return frame;
    const QSize size = frame.size().boundedTo(area.size());
    return QRect(clampInto(frame.topLeft(), size, area, area.top()), size);
}

void WindowPosition::keepOnScreen(QWidget& window)
{
    nowAndWhenFramed(
        window,
        [](QWidget& w) {
            if (w.windowState() &
                (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
                return;
            const QRect frame = w.geometry().marginsAdded(estimatedMargins(w));
            const QRect fitted = fitOnScreen(frame);
            if (fitted == frame)
                return;
            shrinkInto(w, frame.size(), fitted);
            putFrameAt(w, fitted.topLeft());
        },
        true);
}

QPoint WindowPosition::framePosition(const QWidget& window)
{
    return frameOf(window).topLeft();
}

QRect WindowPosition::frameGeometry(const QWidget& window)
{
    return frameOf(window);
}

QPoint WindowPosition::placeFor(const QWidget& window, std::optional<QPoint> stored,
                                QSize frameSize, DefaultPlace how)
{
    if (stored) {
        if (const QScreen* best = screenUnder(QRect(*stored, frameSize))) {
            const QRect area = best->availableGeometry();
            const QPoint kept = clampInto(*stored, frameSize, area, area.top());
            // A window over the owner's menu bar would hide the menus (older
            // versions stored (0, 0) when the places were reset); it opens at
            // the default place instead.
            // A window of which another is open at the stored place (a
            // second point-attributes window) cascades from it.
            if (!QRect(kept, frameSize).intersects(menuBarOf(ownerOf(window))))
                return cascadeFrom(window, kept, frameSize, area, area.top());
        }
    }
    return defaultPlace(window, frameSize, how);
}

void WindowPosition::place(QWidget& window, std::optional<QPoint> stored, DefaultPlace how)
{
    // The size the window will show with: a layout of fixed size sets it, an
    // unsized window takes its size hint when shown.
    if (QLayout* layout = window.layout())
        layout->activate();
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    nowAndWhenFramed(window, [stored, how](QWidget& w) {
        placeShrunk(w, stored, w.size().grownBy(estimatedMargins(w)), how);
    });
}

void WindowPosition::showActive(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

std::optional<QPoint> WindowPosition::stored(const QString& section)
{
    const QString x = QStringLiteral("x"), y = QStringLiteral("y");
    if (!Profile::contains(section, x) || !Profile::contains(section, y))
        return std::nullopt;
    return QPoint(Profile::getInt(section, x, 0), Profile::getInt(section, y, 0));
}

void WindowPosition::store(const QString& section, const QWidget& window)
{
    const QPoint at = framePosition(window);
    Profile::writeInt(section, QStringLiteral("x"), at.x());
    Profile::writeInt(section, QStringLiteral("y"), at.y());
}

void WindowPosition::forget(const QString& section)
{
    Profile::remove(section, QStringLiteral("x"));
    Profile::remove(section, QStringLiteral("y"));
}
