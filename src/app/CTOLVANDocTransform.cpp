// The document's Transform menu commands.

#include "app/CTOLVANDoc.h"

void CTOLVANDoc::registerTransformCommands() {}
