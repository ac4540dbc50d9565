#pragma once
// A dialog gives the keyboard back to the window that opened it. When a
// dialog or question closes, however it closes (a button, Enter, Escape, the
// close box), the window the user worked in when it opened is active again,
// with the focus on the control that had it, so the keys typed next act
// there. The window manager would otherwise give the focus to a window of
// its own choice: for a dialog of a tool window, the main window behind it,
// whose keys would then change the picture while the tool window still
// looks active.
//
// Keys typed ahead belong to the opener too: one that reaches another window
// of the program, or the opener before it is active, or the dialog's window
// as it goes, while the opener is being given the keys back is held and
// delivered to the opener, in the order typed, once it is active. Only the
// user's own turn ends the return: a key typed in the active opener, or a
// mouse button pressed in any window of the program, which then gets the
// press and the keys as it would without the return.

#include <functional>

class QWidget;

namespace DialogReturn {

// Installs the rule for the whole application; later calls do nothing.
void install();

// How a window is asked to become active again; by default
// QWidget::activateWindow. A test replaces it to play a window manager that
// loses requests; an empty function restores the default.
void setActivationRequest(std::function<void(QWidget&)> request);

} // namespace DialogReturn
