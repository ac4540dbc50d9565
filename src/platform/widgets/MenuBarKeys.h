#pragma once
// Alt and a letter in a window with a menu bar of its own opens that window's
// menu. Qt lets the shortcuts of a tool window's owner work in the tool
// window as well, so without this the main window's menu of the same letter
// would open over the animator, and its commands would act on the editor.

class QMenuBar;

namespace MenuBarKeys {

// Claims Alt with the mnemonic letter of each of the bar's entries for the
// bar's window: the entry's menu opens (a plain entry runs its command).
// Alt with a letter that names no entry types nothing into the window's
// fields: it is a key of a menu that is not there, not text.
void keepWithinWindow(QMenuBar* bar);

} // namespace MenuBarKeys
