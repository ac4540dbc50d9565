// The lock-key indicators and the monitor switch against a real X server
// (Xvfb): the indicators follow the keyboard's lock state, and the monitor
// switch asks nothing of a server without power management.

#include "TestSupport.h"

#include "platform/X11Display.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

Display* display()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// Locks or unlocks the modifiers of mask on the core keyboard and waits
// until the server has applied it.
void lockModifiers(unsigned mask, bool on)
{
    XkbLockModifiers(display(), XkbUseCoreKbd, mask, on ? mask : 0);
    XSync(display(), False);
}

unsigned numLockMask()
{
    return XkbKeysymToModifiers(display(), 0xff7f); // XK_Num_Lock
}

} // namespace

TEST(X11DisplayTest, LockKeyIndicatorsFollowTheKeyboard)
{
    ASSERT_TRUE(display()) << "runs on the X11 platform";
    lockModifiers(LockMask | numLockMask(), false);
    auto states = X11Display::lockKeyStates();
    ASSERT_TRUE(states.has_value());
    EXPECT_FALSE(states->caps);
    EXPECT_FALSE(states->num);

    lockModifiers(LockMask, true);
    states = X11Display::lockKeyStates();
    EXPECT_TRUE(states->caps);
    EXPECT_FALSE(states->num);

    lockModifiers(LockMask, false);
    lockModifiers(numLockMask(), true);
    states = X11Display::lockKeyStates();
    EXPECT_FALSE(states->caps);
    EXPECT_TRUE(states->num);
    lockModifiers(numLockMask(), false);
}

TEST(X11DisplayTest, MonitorSwitchReturnsAtOnce)
{
    ASSERT_TRUE(display());
    QElapsedTimer clock;
    clock.start();
    int event = 0, error = 0, major = 0;
    const bool dpms = XQueryExtension(display(), "DPMS", &major, &event, &error);
    // Sent where the server offers power management, skipped where not.
    EXPECT_EQ(X11Display::switchOffMonitor(), dpms);
    EXPECT_LT(clock.elapsed(), 500);
}
