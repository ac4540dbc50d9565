#pragma once
// The services of the display that Qt does not offer: the states of the
// lock keys for the status bar's indicators, switching the monitor off, and
// whether a display answers at all. The first two talk to the X server of
// the running Qt application; on any other platform (or a server without the
// extension) there is no answer and nothing is done. Neither call waits for
// the server beyond one round trip.

#include <QRect>

#include <functional>
#include <optional>

struct LockKeyStates {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

namespace X11Display {

// The lock keys as the keyboard's indicators show them; nothing when the
// platform cannot tell.
std::optional<LockKeyStates> lockKeyStates();

// Asks the server to power the monitor off through its power-management
// extension; false when the platform or the server offers none.
bool switchOffMonitor();

// Whether the X server of this display name takes a connection (before any
// application object exists; Qt's own X11 platform aborts on one that does
// not).
bool answers(const char* name);

// Whether the X server has the top-level window `window` where Qt says it
// is (`geometry`: its client area on the root window, in native pixels; an
// empty one is not compared) and
// wholly inside the frame that the window manager keeps around it. A window
// manager resizes a window and its frame one after the other (growing the
// window to the larger of both sizes first), so between those steps the
// window sticks out of its frame; and the events telling Qt about the last
// step may still be on their way. True on any other platform, for a window
// without a frame, and when the server cannot tell (the window is gone).
bool windowSettledAt(unsigned long window, const QRect& geometry);

// Replaces the lock-key query (tests); an empty function restores it.
void setLockKeyProvider(std::function<std::optional<LockKeyStates>()> provider);

} // namespace X11Display
