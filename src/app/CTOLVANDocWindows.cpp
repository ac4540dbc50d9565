// The document's commands that open the editing windows.

#include "app/CTOLVANDoc.h"

void CTOLVANDoc::registerWindowCommands() {}
