#pragma once
// The pictures of the main window's commands: every toolbar button has one of
// its own. Common actions with a standard name in the desktop's icon theme
// (document-open, edit-copy, ...) show the theme's picture when the theme has
// it, and ours otherwise.

#include <QIcon>
#include <QSize>
#include <QString>

// The size of the tool bars' pictures.
inline constexpr QSize kToolBarIconSize{16, 15};

// The name of our picture of a command ("tool-star"), empty when it has none.
QString commandIconName(int id);
// The standard icon-theme name of a command ("document-open"), or empty.
QString commandThemeIconName(int id);
// The icon a button or menu item of the command shows; null when none.
QIcon commandIcon(int id);
