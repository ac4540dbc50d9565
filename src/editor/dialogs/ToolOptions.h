#pragma once
// Runs the option dialog of a drawing tool, as the document does when the
// user selects the tool that is already current.

class EditorDocument;

// Line (2) and freehand (19) share the line tool's options; point 3,
// rectangle 4, ellipse 5, spiral 20, X-corners 22 and star 23 have their own.
// Other ids have no options: false, and nothing is shown. True when a dialog
// ran, whatever the user answered.
bool EditToolOptions(EditorDocument* doc, int toolId);
