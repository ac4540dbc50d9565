#pragma once
// A dialog gives the keyboard back to the window that opened it. When a
// dialog or question closes, however it closes (a button, Enter, Escape, the
// close box), the window the user worked in when it opened is active again,
// with the focus on the control that had it, so the keys typed next act
// there. The window manager would otherwise give the focus to a window of
// its own choice: for a dialog of a tool window, the main window behind it,
// whose keys would then change the picture while the tool window still
// looks active.

namespace DialogReturn {

// Installs the rule for the whole application; later calls do nothing.
void install();

} // namespace DialogReturn
