// The view's settings, dialogs and background-image commands.

#include "editor/CTOLVANView.h"

void CTOLVANView::registerViewCommands() {}
