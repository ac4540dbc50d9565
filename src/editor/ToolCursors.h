#pragma once
// The mouse cursors of the tools, by their resource numbers.

#include <QCursor>

QCursor toolCursor(int resourceId);
