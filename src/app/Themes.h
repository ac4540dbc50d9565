#pragma once
// The user-interface themes, chosen by number: 1 dark graphite (the
// program's own), 2 silver, 3 blue, 4 obsidian, 5 light blue, 6 classic.
// Any other number keeps the current theme.

// Installs theme n; returns false (and changes nothing) for an unknown number.
bool applyTheme(int n);
// The number of the theme last installed, 0 before any.
int currentTheme();
