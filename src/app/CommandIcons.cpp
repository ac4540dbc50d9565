/*
 * Maps each command id to the names of its pictures and builds the command's icon from them. One
 * constant table holds a row per command: the name of our picture in the resources and, where
 * there is one, a standard icon-theme name. Both name lookups hand the table, the id and a pointer
 * to the wanted column to commandRowText, so the two reads stay in step with the table's layout.
 * commandIcon asks for both names and gives them to Icons::themed. The header file only declares
 * these functions.
 */
#include "app/CommandIcons.h"

#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "res/Icons.h"

namespace {

// One table row. A null pointer in either name column means the command has no name of that kind;
// the lookups read that column alone.
struct CommandIcon {
    int id;
    const char* name;  // our picture in the resources
    const char* theme; // standard icon-theme name, where there is one
};

// Rows run in main-toolbar order, then tools-toolbar order, then the menu-only commands. The last
// four rows have a theme name but no picture of ours, so with no theme at all those items may show
// none. To give a new button a picture, add a row here with its id. Rows with a null theme never
// use the desktop theme.
constexpr CommandIcon kIcons[] = {
    // Main toolbar
    {cmd::FileNew, "file-new", "document-new"},
    {cmd::FileOpen, "file-open", "document-open"},
    {cmd::FileOpenCat, "file-open-cat", nullptr},
    {cmd::FileOpenPlt, "file-open-plt", nullptr},
    {cmd::FileSave, "file-save", "document-save"},
    {cmd::FileSendMail, "file-send-mail", "mail-send"},
    {cmd::EditCutButton, "edit-cut-points", nullptr},
    {cmd::EditCut, "edit-cut", "edit-cut"},
    {cmd::EditCopy, "edit-copy", "edit-copy"},
    {cmd::EditPaste, "edit-paste", "edit-paste"},
    {cmd::FilePrint, "file-print", "document-print"},
    {cmd::FilePrintPreview, "file-print-preview", "document-print-preview"},
    {cmd::EditUndo, "edit-undo", "edit-undo"},
    {cmd::EditRedo, "edit-redo", "edit-redo"},
    {cmd::FileGetPicFromTemp, "temp-get", nullptr},
    {cmd::FileSendPicToTemp, "temp-send", nullptr},
    {cmd::EditScanningParameter, "scanning-parameter", nullptr},
    {cmd::ToolActivePointButton, "active-point-window", nullptr},
    {cmd::ViewAnimator, "animator", nullptr},
    {cmd::CatReload, "cat-reload", nullptr},
    {cmd::CatFrameNext, "cat-next", nullptr},
    {cmd::CatFramePrev, "cat-prev", nullptr},
    {cmd::ControlCenter, "control-center", nullptr},
    {cmd::ViewLaserOutput, "laser-output", nullptr},
    {cmd::ViewPreviewWindow, "preview-window", nullptr},
    {cmd::ViewSwitchOffMonitor, "monitor-off", nullptr},
    {cmd::OptionsSnapToGrid, "snap-grid", nullptr},
    {cmd::OptionsCrosshairCursor, "crosshair-cursor", nullptr},
    {cmd::ViewGradient, "view-gradient", nullptr},
    {cmd::BitmapVisible, "bitmap-visible", nullptr},
    {cmd::BitmapMapRgbToColor, "bitmap-map-rgb", nullptr},
    {cmd::MouseToLaser, "mouse-to-laser", nullptr},
    {cmd::EditPaint, "paint", nullptr},
    {cmd::TransformGradient, "color-gradient", nullptr},
    {cmd::TransformCenter, "center", nullptr},
    {cmd::TransformMaximize, "maximize", nullptr},
    {cmd::TransformFlip, "flip", "object-flip-horizontal"},
    {cmd::TransformFlop, "flop", "object-flip-vertical"},
    {cmd::TransformExtrude, "extrude", nullptr},
    {cmd::TransformInterpolate, "interpolate", nullptr},
    {cmd::TransformBspline, "bspline", nullptr},
    {cmd::TransformNormalVector, "normal-vector", nullptr},
    {cmd::Scanner1, "scanner-1", nullptr},
    {cmd::Scanner2, "scanner-2", nullptr},
    {cmd::Scanner3, "scanner-3", nullptr},
    {cmd::Scanner4, "scanner-4", nullptr},

    // Tools toolbar
    {cmd::ToolSelect, "tool-select", nullptr},
    {cmd::ToolSelectGroup, "tool-select-group", nullptr},
    {cmd::ToolLine, "tool-line", nullptr},
    {cmd::ToolSpline, "tool-spline", nullptr},
    {cmd::ToolFreehand, "tool-freehand", nullptr},
    {cmd::ToolRectangle, "tool-rectangle", nullptr},
    {cmd::ToolEllipse, "tool-ellipse", nullptr},
    {cmd::ToolXCorners, "tool-xcorners", nullptr},
    {cmd::ToolSpiral, "tool-spiral", nullptr},
    {cmd::ToolWave, "tool-wave", nullptr},
    {cmd::ToolStar, "tool-star", nullptr},
    {cmd::ToolText, "tool-text", nullptr},
    {cmd::ToolPoint, "tool-point", nullptr},
    {cmd::ToolDeletePoint, "tool-delete-point", nullptr},
    {cmd::ToolClonePoint, "tool-clone-point", nullptr},
    {cmd::ToolMovePoint, "tool-move-point", nullptr},
    {cmd::ToolMove, "tool-move", nullptr},
    {cmd::ToolScale, "tool-scale", nullptr},
    {cmd::ToolRotate, "tool-rotate", nullptr},
    {cmd::ToolBrushPoint, "tool-brush-point", nullptr},
    {cmd::ToolCopy, "tool-copy", nullptr},
    {cmd::ToolZoom, "tool-zoom", nullptr},
    {cmd::ToolActivePoint, "tool-active-point", nullptr},
    {cmd::ToolFront, "view-front", nullptr},
    {cmd::ToolTop, "view-top", nullptr},
    {cmd::ToolSide, "view-side", nullptr},
    {cmd::Tool3D, "view-3d", nullptr},
    {cmd::ToolTransform, "tool-transform", nullptr},
    {cmd::LockX, "lock-x", nullptr},
    {cmd::LockY, "lock-y", nullptr},
    {cmd::LockZ, "lock-z", nullptr},
    {cmd::OptionsAutoOptimize, "auto-optimize", nullptr},

    // Menu items that share a picture's subject
    {cmd::FileSaveAs, nullptr, "document-save-as"},
    {cmd::AppExit, nullptr, "application-exit"},
    {cmd::AppAbout, nullptr, "help-about"},
    {cmd::EditDelete, nullptr, "edit-delete"},
};

} // namespace

// Reads only the name column of the id's row. For example, cmd::ToolStar gives "tool-star" and
// cmd::AppExit gives nothing, since its name is null.
QString commandIconName(int id)
{
    return commandRowText(kIcons, id, &CommandIcon::name);
}

// Reads only the theme column. For example, cmd::FileOpen gives "document-open" and cmd::ToolStar
// gives nothing.
QString commandThemeIconName(int id)
{
    return commandRowText(kIcons, id, &CommandIcon::theme);
}

QIcon commandIcon(int id)
{
    // Passes the theme name first and our picture's name second. For cmd::FileNew that is
    // ("document-new", "file-new"); for cmd::TransformExtrude it is (empty, "extrude"); for
    // cmd::AppExit it is ("application-exit", empty).
    return Icons::themed(commandThemeIconName(id), commandIconName(id));
}
