#pragma once
// The main window's command catalogue: the menu tree, the two toolbars, the
// accelerator table and the texts of every command. Constant data only; the
// command layer and the main window build their actions and bars from it.

#include <QKeyCombination>
#include <QString>

#include <vector>

// One entry of a menu: an item (text and id), a separator (no text, no id)
// or a submenu (text and children). Item texts keep their mnemonic "&" and
// their "\t" shortcut hint exactly as the menu shows them.
struct MenuNode {
    QString text;
    int id = 0;
    std::vector<MenuNode> children;

    bool isSeparator() const { return id == 0 && text.isEmpty() && children.empty(); }
    bool isSubmenu() const { return !children.empty(); }
};

// The menu bar's top-level menus in order, each a submenu node.
std::vector<MenuNode> mainMenu();

// Button ids of the main and the tools toolbar in order; 0 is a separator.
std::vector<int> mainToolbar();
std::vector<int> toolsToolbar();

// The accelerator table in its order. When a key appears twice, the first
// entry wins and the later one is never reached; the table keeps it anyway.
struct Accelerator {
    QKeyCombination key;
    int id;
};
std::vector<Accelerator> mainAccelerators();

// The menu text of a command as written in the menu ("&New\tCtrl+N"), or
// empty when the command has none.
QString commandMenuText(int id);

// The menu text without mnemonic and shortcut hint ("New"), for toolbar
// tooltips and lists; empty when the command has no menu text.
QString commandText(int id);

// The status-bar text of a command, or empty when it has none.
QString commandStatusText(int id);

// The tooltip of a toolbar button: the command's own tooltip text where it
// has one (buttons without a menu item, and buttons whose menu text says too
// little out of its menu, like the scanners' "1"), otherwise commandText()
// without trailing dots; empty when it has neither.
QString commandToolTip(int id);

// The title of the help popup that carries the tips command in every menu.
QString helpPopupText();
