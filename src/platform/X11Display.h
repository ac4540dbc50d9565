#pragma once
// The services of the display that Qt does not offer: the states of the
// lock keys for the status bar's indicators, switching the monitor off, and
// whether a display answers at all. The first two talk to the X server of
// the running Qt application; on any other platform (or a server without the
// extension) there is no answer and nothing is done. Neither call waits for
// the server beyond one round trip.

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

// Replaces the lock-key query (tests); an empty function restores it.
void setLockKeyProvider(std::function<std::optional<LockKeyStates>()> provider);

} // namespace X11Display
