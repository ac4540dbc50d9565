#pragma once
// Input as the X server delivers it, for the tests of the keyboard's return
// to a dialog's opener: keys and clicks sent through the X server to a
// window of the program, as a window manager and the user would send them,
// and what reaches the program's widgets.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPlatformSurfaceEvent>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

#include <X11/Xlib.h>
#include <X11/keysym.h>
// Xlib's names of event types would hide Qt's.
constexpr int kXKeyPress = KeyPress;
constexpr int kXKeyRelease = KeyRelease;
constexpr int kXButtonPress = ButtonPress;
constexpr int kXButtonRelease = ButtonRelease;
#undef KeyPress
#undef KeyRelease
#undef ButtonPress
#undef ButtonRelease

// Plays what the window manager and the X server do with keys typed right
// after the key that closes a dialog: the window manager gives the focus to
// the main window first, and the keys typed then reach it, through the X
// server as real keys do.
class TypedAhead {
public:
    TypedAhead() : m_display(XOpenDisplay(nullptr)) {}
    ~TypedAhead()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    TypedAhead(const TypedAhead&) = delete;
    TypedAhead& operator=(const TypedAhead&) = delete;
    bool open() const { return m_display != nullptr; }

    void focus(const QWidget& window)
    {
        XSetInputFocus(m_display, Window(window.winId()), RevertToParent, CurrentTime);
    }
    // The user turns to the window. On a loaded machine the toolkit can miss
    // a focus change and still count another window as active while the X
    // focus is on this one already; asking again changes nothing there, so
    // the focus leaves and comes back, as a turn away and back would.
    void turnTo(const QWidget& window)
    {
        if (focused() == Window(window.winId()))
            XSetInputFocus(m_display, None, RevertToNone, CurrentTime);
        focus(window);
        XFlush(m_display);
    }
    // The window that keys typed now go to.
    Window focused()
    {
        Window window = None;
        int revert = 0;
        XGetInputFocus(m_display, &window, &revert);
        return window;
    }
    // A key going down or up in the window, with the modifiers held.
    void key(const QWidget& window, KeySym sym, unsigned int state, bool press)
    {
        key(Window(window.winId()), sym, state, press);
    }
    void key(Window window, KeySym sym, unsigned int state, bool press)
    {
        XKeyEvent e{};
        e.type = press ? kXKeyPress : kXKeyRelease;
        e.display = m_display;
        e.window = window;
        e.root = DefaultRootWindow(m_display);
        e.time = CurrentTime;
        e.state = state;
        e.keycode = XKeysymToKeycode(m_display, sym);
        e.same_screen = True;
        XSendEvent(m_display, e.window, True, press ? KeyPressMask : KeyReleaseMask,
                   reinterpret_cast<XEvent*>(&e));
    }
    // The first mouse button going down or up at a point of the widget, in
    // its window.
    void button(const QWidget& widget, QPoint at, bool press)
    {
        const QWidget* window = widget.window();
        const QPoint inWindow = widget.mapTo(window, at);
        const QPoint global = widget.mapToGlobal(at);
        XButtonEvent e{};
        e.type = press ? kXButtonPress : kXButtonRelease;
        e.display = m_display;
        e.window = Window(window->winId());
        e.root = DefaultRootWindow(m_display);
        e.time = CurrentTime;
        e.x = inWindow.x();
        e.y = inWindow.y();
        e.x_root = global.x();
        e.y_root = global.y();
        e.state = press ? 0 : Button1Mask;
        e.button = Button1;
        e.same_screen = True;
        XSendEvent(m_display, e.window, True, press ? ButtonPressMask : ButtonReleaseMask,
                   reinterpret_cast<XEvent*>(&e));
    }
    void flush() { XSync(m_display, False); }

private:
    Display* m_display;
};

// The keys that reach a window's widgets, as they reach them (a shortcut is
// asked for first).
class KeysReaching : public QObject {
public:
    explicit KeysReaching(const QWidget* window) : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    bool got(int key) const { return m_keys.contains(key); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() == m_window)
                m_keys.insert(static_cast<QKeyEvent*>(event)->key());
        return false;
    }

private:
    const QWidget* m_window;
    QSet<int> m_keys;
};

// Runs `fn` with the X window of the first dialog that shows, as that window
// is about to go (from then on the platform no longer knows it), or when
// asked to, for a dialog whose window stays.
class AsFirstDialogGoes : public QObject {
public:
    explicit AsFirstDialogGoes(std::function<void(Window)> fn) : m_fn(std::move(fn))
    {
        qApp->installEventFilter(this);
    }
    void run()
    {
        if (auto fn = std::exchange(m_fn, {}); fn && m_window)
            fn(m_window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !m_window)
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isModal()) {
                m_window = Window(dialog->winId());
                m_handle = dialog->windowHandle();
            }
        if (event->type() == QEvent::PlatformSurface && m_handle && watched == m_handle &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            run();
        return false;
    }

private:
    std::function<void(Window)> m_fn;
    Window m_window = None;
    QPointer<QWindow> m_handle;
};
