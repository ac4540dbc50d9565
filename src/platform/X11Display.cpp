#include "platform/X11Display.h"

#include <QGuiApplication>

// Xlib's headers define macros (None, Bool, Status, ...) that clash with
// Qt's names, so they come after every Qt header.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace {

std::function<std::optional<LockKeyStates>()>& provider()
{
    static std::function<std::optional<LockKeyStates>()> p;
    return p;
}

// The Xlib connection Qt's X11 platform works on, or none on any other
// platform (offscreen, Wayland).
Display* x11Display()
{
    auto* app = qGuiApp;
    if (!app)
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// Indicator numbers of the three lock keys by their standard names; -1 for
// one the keyboard map does not name. Looked up once per connection.
struct Indicators {
    Display* display = nullptr;
    int caps = -1, num = -1, scroll = -1;
};

int indicatorIndex(Display* display, const char* name)
{
    const Atom atom = XInternAtom(display, name, True);
    int index = -1;
    if (atom == 0 || !XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr))
        return -1;
    return index;
}

std::optional<LockKeyStates> queryX11()
{
    Display* display = x11Display();
    if (!display)
        return std::nullopt;
    static Indicators indicators;
    if (indicators.display != display) {
        int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor))
            return std::nullopt;
        indicators.display = display;
        indicators.caps = indicatorIndex(display, "Caps Lock");
        indicators.num = indicatorIndex(display, "Num Lock");
        indicators.scroll = indicatorIndex(display, "Scroll Lock");
    }
    unsigned state = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    auto lit = [state](int index) { return index >= 0 && (state >> index) & 1u; };
    return LockKeyStates{lit(indicators.caps), lit(indicators.num), lit(indicators.scroll)};
}

} // namespace

namespace X11Display {

std::optional<LockKeyStates> lockKeyStates()
{
    if (provider())
        return provider()();
    return queryX11();
}

bool switchOffMonitor()
{
    Display* display = x11Display();
    if (!display)
        return false;
    int event = 0, error = 0;
    if (!DPMSQueryExtension(display, &event, &error) || !DPMSCapable(display))
        return false;
    // The server refuses to force a level while power management is off.
    CARD16 level = 0;
    BOOL enabled = False;
    DPMSInfo(display, &level, &enabled);
    if (!enabled)
        DPMSEnable(display);
    DPMSForceLevel(display, DPMSModeOff);
    XFlush(display);
    return true;
}

bool answers(const char* name)
{
    if (!name || !*name)
        return false;
    Display* display = XOpenDisplay(name);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

bool windowSettledAt(unsigned long window, const QRect& geometry)
{
    Display* display = x11Display();
    if (!display || !window)
        return true;
    // Qt's own error handler ignores the errors of a window that has just
    // gone; each call then reports failure.
    Window root = 0, parent = 0, child = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, Window(window), &root, &parent, &children, &count))
        return true;
    if (children)
        XFree(children);
    int x = 0, y = 0, rootX = 0, rootY = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, Window(window), &root, &x, &y, &width, &height, &border, &depth) ||
        !XTranslateCoordinates(display, Window(window), root, 0, 0, &rootX, &rootY, &child))
        return true;
    if (!geometry.isEmpty() && QRect(rootX, rootY, int(width), int(height)) != geometry)
        return false;
    if (parent == root)
        return true;
    int frameX = 0, frameY = 0;
    unsigned frameWidth = 0, frameHeight = 0;
    if (!XGetGeometry(display, parent, &root, &frameX, &frameY, &frameWidth, &frameHeight, &border,
                      &depth))
        return true;
    return x >= 0 && y >= 0 && x + int(width) <= int(frameWidth) &&
           y + int(height) <= int(frameHeight);
}

void setLockKeyProvider(std::function<std::optional<LockKeyStates>()> p)
{
    provider() = std::move(p);
}

} // namespace X11Display
