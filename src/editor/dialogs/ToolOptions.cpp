/*
 * Maps a tool id to the document's tool whose option dialog runs, and reports whether one ran.
 */
#include "editor/dialogs/ToolOptions.h"

#include "editor/EditorDocument.h"

bool EditToolOptions(EditorDocument* doc, int toolId)
{
    // A null document shows nothing and counts as no options.
    if (!doc)
        return false;
    switch (toolId) {
    case 2:
    case 19: doc->m_lineTool.EditOptions(); return true;
    case 3: doc->m_pointTool.EditOptions(); return true;
    case 4: doc->m_rectangleTool.EditOptions(); return true;
    case 5: doc->m_ellipseTool.EditOptions(); return true;
    case 20: doc->m_spiralTool.EditOptions(); return true;
    case 22: doc->m_xCorners.EditOptions(); return true;
    case 23: doc->m_starTool.EditOptions(); return true;
    default: return false;
    }
}
