// The document's picture-library, import, export and visualiser commands.

#include "app/CTOLVANDoc.h"

void CTOLVANDoc::registerLibraryCommands() {}
