#pragma once
// A window's shortcuts act in that window only. Qt lets the shortcuts of a
// window also act while a tool window that it owns is active, so the main
// window's keys (Alt+C centring the picture, Alt+V opening its View menu,
// a digit switching the layer) would act on the editor hidden behind the
// animator or the scanning parameters. With this rule a shortcut of window
// scope runs only while its own window is the active one; a floating bar of
// a window (a toolbar or docked panel torn off it) counts as that window.
// Shortcuts of application scope, and those bound to the focused control,
// are left to Qt.

namespace WindowShortcuts {

// Installs the rule for the whole application, with the return of the keys
// to the window that opened a dialog (DialogReturn); later calls do nothing.
void keepToOwnWindow();

} // namespace WindowShortcuts
