#pragma once
// Where the modeless windows open. A window's place is kept as the top-left
// corner of its frame (title bar and border included) both when it is stored
// and when it is restored, so a window reopens exactly where it was closed,
// any number of times.
//
// A window manager frames a window only after it is shown; until then Qt
// cannot know how large the frame is, and a position asked for before the
// show may end up on the client area instead of on the frame. The window is
// therefore placed before it is shown and put right once it has its frame.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace WindowPosition {

// The top-left corner of a top-level window's frame on the screen, and the
// whole frame, as the window system reports them now.
QPoint framePosition(const QWidget& window);
QRect frameGeometry(const QWidget& window);

// Where a window goes that has no usable stored place.
enum class DefaultPlace {
    // Near the top-left corner below the owner's menu bar.
    BelowMenuBar,
    // Clear of the owner's working parts, as the owner reports them through
    // an invokable method "keepClearAreas" returning QList<QRect> in screen
    // coordinates: the highest, then leftmost, place beside or below them
    // where the window fits; at the screen's right edge when there is none.
    // An owner may also name parts that the window should rather not cover,
    // most important first, through "preferClearAreas": the window then
    // takes free space where there is room, and otherwise covers the least
    // important of them it must.
    BesideOwnerWork,
};

// Where a window with a frame of the given size goes. A stored place (a
// frame's top-left corner) is kept when the window lies on a screen there,
// moved just far enough to be wholly on that screen when it sticks out. A
// window without a stored place, with one off every screen, or with one that
// would cover the owner's menu bar, opens on the
// screen of its owner (the window it belongs to), below the owner's menu bar,
// so that neither its title bar nor the menu bar is hidden, at its default
// place. A window opened where another one already sits (at the same
// default place, or a second window of a kind at its stored place) cascades.
QPoint placeFor(const QWidget& window, std::optional<QPoint> stored, QSize frameSize,
                DefaultPlace how = DefaultPlace::BelowMenuBar);

// Places a top-level window by placeFor (before or after it is shown): now
// with the frame size as far as it is known, and again once the window
// manager has framed it. Until then the window has a child object named
// "WindowPosition::FramingWatch". A window larger than the available area of
// the screen it goes to is shrunk to that area.
void place(QWidget& window, std::optional<QPoint> stored,
           DefaultPlace how = DefaultPlace::BelowMenuBar);

// The available area (without the desktop's panels) of the screen that a
// frame covers most; the primary screen's when it lies on none.
QRect availableAreaFor(const QRect& frame);
// The frame shrunk to that area where it is larger, and moved just far
// enough to lie wholly on it.
QRect fitOnScreen(const QRect& frame);
// Brings a top-level window in its normal state wholly onto the screen it
// lies on by fitOnScreen: now, with its frame as far as it is known, and
// again once the window manager has framed it (the same watch as place).
// A window framed already (one just restored from maximised) is brought
// only once the window manager has given it its new size (the one it ends
// at, not one it passes through on a busy machine), and again when
// its new frame comes. A window that lies on the screen keeps its size and
// place; a maximised, full-screen or minimised window is left as it is.
void keepOnScreen(QWidget& window);

// Shows a window that the user has just asked for (or asked for again) on top
// and gives it the keyboard. Window managers may leave a new tool window
// inactive; the keys typed next would then reach the main window, where
// digits switch layers.
void showActive(QWidget& window);

// The frame position stored as the integers "x" and "y" of a profile section;
// nothing while either is missing.
std::optional<QPoint> stored(const QString& section);
// Stores the window's frame position as "x" and "y" of the section.
void store(const QString& section, const QWidget& window);
// Forgets the stored position: the window opens at its default place.
void forget(const QString& section);

} // namespace WindowPosition
