/*
 * Holds the main window's command texts and layouts: a table of menu, status-bar and tooltip
 * strings keyed by command id, the menu tree, the button orders of the two toolbars and the
 * keyboard shortcuts. The menu builders get each item's label from the table through
 * commandMenuText, so one row feeds the menu, the plain command text and the tooltip alike.
 * commandText strips the tab hint and the mnemonic markers from that label, and commandToolTip
 * uses a row's own tooltip or else that plain label without its trailing dots. Lookups in the
 * table go through commandRowText and findCommandRow from the command-table header.
 */
#include "app/CommandCatalog.h"

#include "app/CommandIds.h"
#include "app/CommandTable.h"

namespace {

// One row of kTexts: a command id and up to three texts, any of which may be null. The columns are
// picked by member pointer (&CommandTexts::menu, &CommandTexts::status), so a new kind of text
// needs only a new field here and a getter below. commandToolTip tests toolTip for null itself and
// falls back to the menu text; the other two columns are read through commandRowText.
struct CommandTexts {
    int id;
    const char* menu;    // as the menu shows it, with "&" and "\t" hint
    const char* status;  // status-bar text
    const char* toolTip; // own tooltip, where it differs from the menu text
};

// Every command of the main window that has a text of any kind. Commands not
// listed here (toolbar-only buttons, framework keys, tracks 5 and 6) have none.
constexpr CommandTexts kTexts[] = {
    {cmd::TipOfTheDay, "Ti&ps und Tricks...", "Zeigt einen der Tips und Tricks an.", nullptr},

    {cmd::FileNew, "&New\tCtrl+N", nullptr, nullptr},
    {cmd::FileOpen, "&Open PIC...\tCtrl+O", nullptr, nullptr},
    {cmd::FileBrowsePic, "Browse PIC..", nullptr, nullptr},
    {cmd::FileOpenCat, "Open CAT...", "Open image catalogue", "Open image catalogue"},
    {cmd::FileOpenPlt, "Open PLT...", "Open Corel Draw PLT file", "Open Corel Draw PLT file"},
    {cmd::FileSave, "&Save PIC\tCtrl+S", nullptr, nullptr},
    {cmd::FileSaveAs, "Save &As PIC...", nullptr, nullptr},
    {cmd::ExportDravikPal, "PAL", nullptr, nullptr},
    {cmd::ExportDravikRgb, "RGB", nullptr, nullptr},
    {cmd::ExportIlda, "ILDA", nullptr, nullptr},
    {cmd::FileGetPicFromTemp, "Get Pic from Temp", nullptr, nullptr},
    {cmd::FileSendPicToTemp, "Send Pic to Temp", nullptr, nullptr},
    {cmd::FilePrint, "&Print...\tCtrl+P", nullptr, nullptr},
    {cmd::FilePrintPreview, "Print Pre&view", nullptr, nullptr},
    {cmd::FilePrintSetup, "P&rint Setup...", nullptr, nullptr},
    {cmd::FileMruFirst, "Recent File", nullptr, nullptr},
    {cmd::AppExit, "E&xit", nullptr, nullptr},

    {cmd::EditUndo, "&Undo\tCtrl+Z", nullptr, nullptr},
    {cmd::EditRedo, "&Redo\tCtrl+Y", nullptr, nullptr},
    {cmd::EditCut, "Cu&t\tCtrl+X", nullptr, nullptr},
    {cmd::EditCopy, "&Copy\tCtrl+C", nullptr, nullptr},
    {cmd::EditPaste, "&Paste\tCtrl+V", nullptr, nullptr},
    {cmd::EditDelete, "Delete\tDel", nullptr, nullptr},
    {cmd::EditPaint, "Paint\tP", nullptr, nullptr},
    {cmd::EditAllActive, "Make all points &active\tA", nullptr, nullptr},
    {cmd::EditAllInactive, "Make all points &inactive\tI", nullptr, nullptr},
    {cmd::EditSelectMask, "Select mask...", nullptr, nullptr},
    {cmd::EditInvertSelection, "Invert selection", nullptr, nullptr},
    {cmd::EditPointAttributes, "Point &Attributes", nullptr, nullptr},
    {cmd::Overlay0, "&0\t0", nullptr, nullptr},
    {cmd::Overlay1, "&1\t1", nullptr, nullptr},
    {cmd::Overlay2, "&2\t2", nullptr, nullptr},
    {cmd::Overlay3, "&3\t3", nullptr, nullptr},
    {cmd::Overlay4, "&4\t4", nullptr, nullptr},
    {cmd::Overlay5, "&5\t5", nullptr, nullptr},
    {cmd::Overlay6, "&6\t6", nullptr, nullptr},
    {cmd::Overlay7, "&7\t7", nullptr, nullptr},
    {cmd::EditScript, "&Script...", nullptr, nullptr},
    {cmd::EditActivePoint, "Active point...", nullptr, nullptr},
    {cmd::Scanner1, "&1", nullptr, "Scanner 1"},
    {cmd::Scanner2, "&2", nullptr, "Scanner 2"},
    {cmd::Scanner3, "&3", nullptr, "Scanner 3"},
    {cmd::Scanner4, "&4", nullptr, "Scanner 4"},
    {cmd::EditScanningParameter, "Scanning parameter...", nullptr, nullptr},
    {cmd::GlobalSetting, "Global Setting...", "Global Setting", "Global Setting"},
    {cmd::BitmapNew, "&New", nullptr, nullptr},
    {cmd::BitmapOpen, "&Open...", nullptr, nullptr},
    {cmd::BitmapMapColorOntoDepth, "Map color onto depth", nullptr, nullptr},
    {cmd::BitmapStretch, "Stretch", nullptr, nullptr},
    {cmd::BitmapMapRgbToColor, "Map RGB to color", nullptr, nullptr},
    {cmd::BitmapVisible, "&Visible\tB", nullptr, "Bitmap visible"},
    {cmd::EditMerge, "&Merge", nullptr, nullptr},

    {cmd::ViewToolbar, "Tool&bar", nullptr, nullptr},
    {cmd::ViewStatusBar, "&Status Bar", nullptr, nullptr},
    {cmd::ViewTools, "&Tool", nullptr, nullptr},
    {cmd::ViewPalette, "&Palette", nullptr, nullptr},
    {cmd::ViewRgb, "RGB", nullptr, nullptr},
    {cmd::ViewGradient, "Gradient", nullptr, "Gradient background"},
    {cmd::ViewSize, "Si&ze...", nullptr, nullptr},
    {cmd::ViewAnimator, "&Animator...", nullptr, nullptr},
    {cmd::ViewLaserOutput, "&Laser\tSTRG+F1", nullptr, nullptr},
    {cmd::ViewPreviewWindow, "P&review window\tP", nullptr, nullptr},
    {cmd::VisualizerOff, "Off", nullptr, nullptr},
    {cmd::VisualizerVistrelQuandor, "Vistrel/Quandor", nullptr, nullptr},
    {cmd::VisualizerCapture, "Capture", nullptr, nullptr},
    {cmd::ViewResetStoredWindowpos, "Reset stored Windowpos.", nullptr, nullptr},
    {cmd::WindowSplit, "Split", nullptr, nullptr},
    {cmd::ViewSwitchOffMonitor, "Switch Off Monitor", nullptr, nullptr},

    {cmd::ToolSelect, "Sele&ct\tS", nullptr, nullptr},
    {cmd::ToolSelectGroup, "Select &group", nullptr, nullptr},
    {cmd::ToolLine, "&Line\tL", nullptr, nullptr},
    {cmd::ToolSpline, "S&pline", nullptr, nullptr},
    {cmd::ToolPoint, "&Point\tP", nullptr, nullptr},
    {cmd::ToolEllipse, "&Ellipse", nullptr, nullptr},
    {cmd::ToolSpiral, "Spiral", nullptr, nullptr},
    {cmd::ToolRectangle, "&Rectangle\tR", nullptr, nullptr},
    {cmd::ToolText, "&Text", nullptr, nullptr},
    {cmd::ToolDeletePoint, "&Delete point", nullptr, nullptr},
    {cmd::ToolClonePoint, "Clone point", nullptr, nullptr},
    {cmd::ToolMovePoint, "&Move point", nullptr, nullptr},
    {cmd::ToolMove, "Mo&ve", nullptr, nullptr},
    {cmd::ToolCopy, "&Copy", nullptr, "Copy tool"},
    {cmd::ToolRotate, "Rotate", nullptr, nullptr},
    {cmd::ToolScale, "Scale", nullptr, nullptr},
    {cmd::ToolZoom, "&Zoom\tZ", nullptr, nullptr},
    {cmd::ToolActivePoint, "&Active point", nullptr, nullptr},
    {cmd::ToolTransform, "Trans&form", nullptr, nullptr},
    {cmd::ToolBrush, "Brush", nullptr, nullptr},
    {cmd::ToolFreehand, "Freehand", nullptr, nullptr},
    {cmd::ToolFront, "&Front", nullptr, nullptr},
    {cmd::ToolTop, "&Top", nullptr, nullptr},
    {cmd::ToolSide, "&Side", nullptr, nullptr},
    {cmd::Tool3D, "3&D", nullptr, nullptr},

    {cmd::OptionsSnapToGrid, "&Snap to grid", nullptr, nullptr},
    {cmd::OptionsShowCrosshair, "Show &crosshair", nullptr, nullptr},
    {cmd::OptionsGrid, "&Grid...", nullptr, nullptr},
    {cmd::OptionsLaser, "&Laser", nullptr, nullptr},
    {cmd::OptionsShowPoints, "Show &points", nullptr, nullptr},
    {cmd::OptionsAutoOptimize, "Auto &optimize", nullptr, nullptr},
    {cmd::OptionsActivePointColor, "Active point color...", nullptr, nullptr},
    {cmd::OptionsViewColor, "View color...", nullptr, nullptr},
    {cmd::OptionsGridColor, "Grid Color", nullptr, nullptr},
    {cmd::OptionsCrosshairCursor, "Crosshair c&ursor", nullptr, nullptr},
    {cmd::OptionsMenuAnimation, "Menue Animation", nullptr, nullptr},
    {cmd::OptionsKeepLastPath, "Keep last Path", nullptr, nullptr},

    {cmd::TransformCenter, "&Center\tAlt C", nullptr, nullptr},
    {cmd::TransformMaximize, "&Maximize\tAlt M", nullptr, nullptr},
    {cmd::WrapSphere, "&Sphere", nullptr, nullptr},
    {cmd::WrapCylinder, "C&ylinder", nullptr, nullptr},
    {cmd::WrapHalfCylinder, "Half Cylinder", nullptr, nullptr},
    {cmd::WrapCone, "&Cone", nullptr, nullptr},
    {cmd::TransformBspline, "&Bspline...", nullptr, nullptr},
    {cmd::TransformInterpolate, "&Interpolate...", nullptr, nullptr},
    {cmd::TransformNormalVector, "&Normal vector\tAlt N", nullptr, nullptr},
    {cmd::TransformExtrude, "&Extrude", nullptr, nullptr},
    {cmd::TransformRotaryBody, "&Rotarybody...", nullptr, nullptr},
    {cmd::TransformScrew, "&Screw...", nullptr, nullptr},
    {cmd::TransformFlip, "Flip", nullptr, nullptr},
    {cmd::TransformFlop, "Flop", nullptr, nullptr},
    {cmd::TransformRainbow, "Rainbow", nullptr, nullptr},
    {cmd::TransformAccent, "&Accent", nullptr, nullptr},
    {cmd::TransformGradient, "Gradient", nullptr, "Color gradient"},
    {cmd::SfxRemoveDoublePoints, "Remove Double Points", nullptr, nullptr},
    {cmd::TransformReverseOrder, "Reverse order", nullptr, nullptr},
    {cmd::TransformToPoints, "ToPoints..", nullptr, nullptr},

    {cmd::AppAbout, "&About Vextor...", nullptr, nullptr},

    // A button with a status text but no menu item.
    {cmd::ControlCenter, nullptr, "Controll Center", "Control Center"},

    // Buttons without a menu item: a short name of what they do.
    {cmd::FileSendMail, nullptr, nullptr, "Send mail"},
    {cmd::EditCutButton, nullptr, nullptr, "Cut active points"},
    {cmd::ToolActivePointButton, nullptr, nullptr, "Active point window"},
    {cmd::CatReload, nullptr, nullptr, "Reload catalogue"},
    {cmd::CatFrameNext, nullptr, nullptr, "Next catalogue frame"},
    {cmd::CatFramePrev, nullptr, nullptr, "Previous catalogue frame"},
    {cmd::MouseToLaser, nullptr, nullptr, "Mouse to laser"},
    {cmd::ToolBrushPoint, nullptr, nullptr, "Brush point tool"},
    {cmd::ToolWave, nullptr, nullptr, "Wave tool"},
    {cmd::ToolXCorners, nullptr, nullptr, "X-corners tool"},
    {cmd::ToolStar, nullptr, nullptr, "Star tool"},
    {cmd::LockX, nullptr, nullptr, "Lock X axis"},
    {cmd::LockY, nullptr, nullptr, "Lock Y axis"},
    {cmd::LockZ, nullptr, nullptr, "Lock Z axis"},
};

// A leaf of the menu tree: the command's menu label from kTexts, its id and no children. The label
// keeps its "&" mnemonic and its "\t" key hint, as the menu shows them.
MenuNode item(int id)
{
    return MenuNode{commandMenuText(id), id, {}};
}

// A separator is a value-initialised node: empty text, id 0 and no children, unlike item and
// popup, which always carry text.
MenuNode separator()
{
    return MenuNode{};
}

// A submenu node: the literal text, converted as Latin-1, id 0 and the given children in the order
// passed. Submenu titles such as "Export" or "SFX" have no row in kTexts, so they are written here
// and not looked up.
MenuNode popup(const char* text, std::vector<MenuNode> children)
{
    return MenuNode{QString::fromLatin1(text), 0, std::move(children)};
}

// The File menu. Export nests a further popup, so the Dravik PAL and RGB items sit two levels down
// while ILDA sits directly under Export.
MenuNode fileMenu()
{
    using namespace cmd;
    return popup("&File", {item(FileNew),
                           separator(),
                           item(FileOpen),
                           item(FileBrowsePic),
                           item(FileOpenCat),
                           item(FileOpenPlt),
                           separator(),
                           item(FileSave),
                           item(FileSaveAs),
                           popup("Export", {popup("Laseranimation Dravik PIC",
                                                  {item(ExportDravikPal), item(ExportDravikRgb)}),
                                            item(ExportIlda)}),
                           item(FileGetPicFromTemp),
                           item(FileSendPicToTemp),
                           separator(),
                           item(FilePrint),
                           item(FilePrintPreview),
                           item(FilePrintSetup),
                           separator(),
                           item(FileMruFirst),
                           separator(),
                           item(AppExit)});
}

// The Edit menu, with three submenus: the eight overlays 0 to 7, the four scanners and the bitmap
// commands. The overlay items carry the key hints "\t0" to "\t7" from their rows; the keys
// themselves are bound in mainAccelerators.
MenuNode editMenu()
{
    using namespace cmd;
    return popup(
        "&Edit",
        {item(EditUndo),
         item(EditRedo),
         separator(),
         item(EditCut),
         item(EditCopy),
         item(EditPaste),
         item(EditDelete),
         separator(),
         item(EditPaint),
         separator(),
         item(EditAllActive),
         item(EditAllInactive),
         item(EditSelectMask),
         item(EditInvertSelection),
         item(EditPointAttributes),
         separator(),
         popup("&Overlay", {item(Overlay0), item(Overlay1), item(Overlay2), item(Overlay3),
                            item(Overlay4), item(Overlay5), item(Overlay6), item(Overlay7)}),
         separator(),
         item(EditScript),
         separator(),
         item(EditActivePoint),
         separator(),
         popup("Scanner", {item(Scanner1), item(Scanner2), item(Scanner3), item(Scanner4)}),
         separator(),
         item(EditScanningParameter),
         item(GlobalSetting),
         separator(),
         popup("&Bitmap",
               {item(BitmapNew), item(BitmapOpen), separator(), item(BitmapMapColorOntoDepth),
                separator(), item(BitmapStretch), item(BitmapMapRgbToColor), item(BitmapVisible)}),
         separator(),
         item(EditMerge)});
}

// The View menu; the three visualiser modes Off, Vistrel/Quandor and Capture form their own
// submenu after the preview-window item.
MenuNode viewMenu()
{
    using namespace cmd;
    return popup("&View", {item(ViewToolbar),
                           item(ViewStatusBar),
                           separator(),
                           item(ViewTools),
                           item(ViewPalette),
                           item(ViewRgb),
                           item(ViewGradient),
                           separator(),
                           item(ViewSize),
                           separator(),
                           item(ViewAnimator),
                           separator(),
                           item(ViewLaserOutput),
                           separator(),
                           item(ViewPreviewWindow),
                           popup("Visualizer", {item(VisualizerOff), item(VisualizerVistrelQuandor),
                                                item(VisualizerCapture)}),
                           item(ViewResetStoredWindowpos),
                           separator(),
                           item(WindowSplit),
                           item(ViewSwitchOffMonitor)});
}

// The Tool menu: the drawing and editing tools in one run, then a separator and the four view
// choices Front, Top, Side and 3D. Star, Wave, X-corners and Brush point are not in it; they
// appear only on the tools toolbar.
MenuNode toolMenu()
{
    using namespace cmd;
    return popup("&Tool", {item(ToolSelect),      item(ToolSelectGroup), item(ToolLine),
                           item(ToolSpline),      item(ToolPoint),       item(ToolEllipse),
                           item(ToolSpiral),      item(ToolRectangle),   item(ToolText),
                           item(ToolDeletePoint), item(ToolClonePoint),  item(ToolMovePoint),
                           item(ToolMove),        item(ToolCopy),        item(ToolRotate),
                           item(ToolScale),       item(ToolZoom),        item(ToolActivePoint),
                           item(ToolTransform),   item(ToolBrush),       item(ToolFreehand),
                           separator(),           item(ToolFront),       item(ToolTop),
                           item(ToolSide),        item(Tool3D)});
}

// The Options menu; most items are divided by separators, except the three colour items and the
// last three items, which stand together.
MenuNode optionsMenu()
{
    using namespace cmd;
    return popup("&Options",
                 {item(OptionsSnapToGrid), separator(), item(OptionsShowCrosshair), separator(),
                  item(OptionsGrid), separator(), item(OptionsLaser), separator(),
                  item(OptionsShowPoints), separator(), item(OptionsAutoOptimize), separator(),
                  item(OptionsActivePointColor), item(OptionsViewColor), item(OptionsGridColor),
                  separator(), item(OptionsCrosshairCursor), item(OptionsMenuAnimation),
                  item(OptionsKeepLastPath)});
}

// The Transform menu. Only SfxRemoveDoublePoints is listed, inside the SFX submenu; the separate
// RemoveDoublePoints id has no menu entry.
MenuNode transformMenu()
{
    using namespace cmd;
    return popup("Transform", {item(TransformCenter),
                               item(TransformMaximize),
                               separator(),
                               popup("&Wrap onto", {item(WrapSphere), item(WrapCylinder),
                                                    item(WrapHalfCylinder), item(WrapCone)}),
                               separator(),
                               item(TransformBspline),
                               item(TransformInterpolate),
                               separator(),
                               item(TransformNormalVector),
                               separator(),
                               item(TransformExtrude),
                               separator(),
                               item(TransformRotaryBody),
                               item(TransformScrew),
                               separator(),
                               item(TransformFlip),
                               item(TransformFlop),
                               separator(),
                               item(TransformRainbow),
                               item(TransformAccent),
                               item(TransformGradient),
                               popup("SFX", {item(SfxRemoveDoublePoints)}),
                               separator(),
                               item(TransformReverseOrder),
                               item(TransformToPoints)});
}

} // namespace

// The menu bar, left to right: File, Edit, View, Tool, Options, Transform and an "About" popup
// holding only AppAbout.
std::vector<MenuNode> mainMenu()
{
    return {fileMenu(),
            editMenu(),
            viewMenu(),
            toolMenu(),
            optionsMenu(),
            transformMenu(),
            popup("About", {item(cmd::AppAbout)})};
}

// The main toolbar's buttons in order. The 0 entries carry no command and stand between groups of
// buttons. Several ids here, such as FileSendMail, EditCutButton, CatReload and the catalogue
// frame buttons, have no menu item; their rows in kTexts give only a tooltip.
std::vector<int> mainToolbar()
{
    using namespace cmd;
    return {FileNew,
            FileOpen,
            FileOpenCat,
            FileOpenPlt,
            FileSave,
            FileSendMail,
            0,
            EditCutButton,
            EditCut,
            EditCopy,
            EditPaste,
            0,
            FilePrint,
            FilePrintPreview,
            0,
            EditUndo,
            EditRedo,
            0,
            FileGetPicFromTemp,
            FileSendPicToTemp,
            EditScanningParameter,
            ToolActivePointButton,
            ViewAnimator,
            CatReload,
            CatFrameNext,
            CatFramePrev,
            0,
            ControlCenter,
            ViewLaserOutput,
            ViewPreviewWindow,
            ViewSwitchOffMonitor,
            OptionsSnapToGrid,
            OptionsCrosshairCursor,
            0,
            ViewGradient,
            BitmapVisible,
            BitmapMapRgbToColor,
            MouseToLaser,
            EditPaint,
            TransformGradient,
            TransformCenter,
            TransformMaximize,
            TransformFlip,
            TransformFlop,
            TransformExtrude,
            TransformInterpolate,
            TransformBspline,
            TransformNormalVector,
            0,
            Scanner1,
            Scanner2,
            Scanner3,
            Scanner4};
}

// The tools toolbar's buttons in order, with 0 entries between the tools, the three axis locks and
// the auto-optimise switch. Unlike the Tool menu it includes ToolXCorners, ToolWave, ToolStar and
// ToolBrushPoint.
std::vector<int> toolsToolbar()
{
    using namespace cmd;
    return {ToolSelect,
            ToolSelectGroup,
            ToolLine,
            ToolSpline,
            ToolFreehand,
            ToolRectangle,
            ToolEllipse,
            ToolXCorners,
            ToolSpiral,
            ToolWave,
            ToolStar,
            ToolText,
            ToolPoint,
            ToolDeletePoint,
            ToolClonePoint,
            ToolMovePoint,
            ToolMove,
            ToolScale,
            ToolRotate,
            ToolBrushPoint,
            ToolCopy,
            ToolZoom,
            ToolActivePoint,
            ToolFront,
            ToolTop,
            ToolSide,
            Tool3D,
            ToolTransform,
            0,
            LockX,
            LockY,
            LockZ,
            0,
            OptionsAutoOptimize};
}

// The keyboard shortcuts of the main window as key and command pairs. The key hints after "\t" in
// the menu texts are only labels: a key works only when it is listed here, and some listed keys,
// such as Shift+M for Move or C for Ellipse, show no hint in their menu rows.
std::vector<Accelerator> mainAccelerators()
{
    using namespace cmd;
    // Short names for the modifier sets, so each entry below reads as modifier, key, command;
    // shift | ctrl combines two of them.
    constexpr auto none = Qt::NoModifier;
    constexpr auto shift = Qt::ShiftModifier;
    constexpr auto ctrl = Qt::ControlModifier;
    constexpr auto alt = Qt::AltModifier;
    // Builds one entry from a modifier set, a key and a command id by joining the first two into a
    // QKeyCombination.
    const auto acc = [](Qt::KeyboardModifiers modifiers, Qt::Key key, int id) {
        return Accelerator{QKeyCombination(modifiers, key), id};
    };
    // ContextHelp, NextPane and PrevPane are bound here but have no row in kTexts, so they have no
    // menu, status or tooltip text.
    return {
        acc(shift, Qt::Key_F1, ContextHelp),
        acc(none, Qt::Key_B, BitmapVisible),
        acc(ctrl, Qt::Key_C, EditCopy),
        acc(ctrl, Qt::Key_X, EditCut),
        acc(none, Qt::Key_Delete, EditDelete),
        acc(none, Qt::Key_A, EditAllActive),
        acc(none, Qt::Key_I, EditAllInactive),
        acc(none, Qt::Key_0, Overlay0),
        acc(none, Qt::Key_1, Overlay1),
        acc(none, Qt::Key_2, Overlay2),
        acc(none, Qt::Key_3, Overlay3),
        acc(none, Qt::Key_4, Overlay4),
        acc(none, Qt::Key_5, Overlay5),
        acc(none, Qt::Key_6, Overlay6),
        acc(none, Qt::Key_7, Overlay7),
        acc(none, Qt::Key_P, EditPaint),
        acc(ctrl, Qt::Key_V, EditPaste),
        acc(ctrl, Qt::Key_Y, EditRedo),
        // The redo key of Linux programs, besides the table's own.
        acc(shift | ctrl, Qt::Key_Z, EditRedo),
        acc(ctrl, Qt::Key_Z, EditUndo),
        acc(ctrl, Qt::Key_N, FileNew),
        acc(ctrl, Qt::Key_O, FileOpen),
        acc(ctrl, Qt::Key_P, FilePrint),
        acc(ctrl, Qt::Key_S, FileSave),
        acc(none, Qt::Key_F6, NextPane),
        acc(shift, Qt::Key_F6, PrevPane),
        acc(none, Qt::Key_G, OptionsSnapToGrid),
        acc(none, Qt::Key_C, ToolEllipse),
        acc(none, Qt::Key_L, ToolLine),
        acc(none, Qt::Key_X, LockX),
        acc(none, Qt::Key_Y, LockY),
        acc(none, Qt::Key_Z, LockZ),
        acc(shift, Qt::Key_M, ToolMove),
        // P is already Paint above: this entry never fires.
        acc(none, Qt::Key_P, ToolPoint),
        acc(none, Qt::Key_R, ToolRectangle),
        acc(shift, Qt::Key_R, ToolRotate),
        acc(shift, Qt::Key_S, ToolScale),
        acc(none, Qt::Key_S, ToolSelect),
        acc(alt, Qt::Key_C, TransformCenter),
        acc(alt, Qt::Key_M, TransformMaximize),
        acc(alt, Qt::Key_N, TransformNormalVector),
        acc(shift | ctrl, Qt::Key_C, FileSendPicToTemp),
        acc(shift | ctrl, Qt::Key_V, FileGetPicFromTemp),
    };
}

// The menu label exactly as stored, including "&" mnemonics and the "\t" hint, as item puts it
// into the menu tree.
QString commandMenuText(int id)
{
    return commandRowText(kTexts, id, &CommandTexts::menu);
}

// The command's name as plain text, built from its menu label. Example: "&Open PIC...\tCtrl+O" is
// cut at the tab to "&Open PIC..." and then loses its marker, giving "Open PIC...".
QString commandText(int id)
{
    const QString menu = commandMenuText(id);
    // Only the part before the first tab is kept; a label without a tab, such as "Browse PIC..",
    // is used whole.
    const qsizetype tab = menu.indexOf(QLatin1Char('\t'));
    const QString label = tab < 0 ? menu : menu.left(tab);
    // Drop mnemonic markers; "&&" stands for a literal "&".
    QString plain;
    // The result is never longer than the label, because the loop only drops characters or turns
    // "&&" into one "&".
    plain.reserve(label.size());
    // A single "&" is skipped and the character after it is kept, so "Ti&ps und Tricks..." gives
    // "Tips und Tricks...". A lone "&" at the very end is dropped, since i + 1 is then past the
    // end and nothing is added.
    for (qsizetype i = 0; i < label.size(); ++i) {
        if (label[i] == QLatin1Char('&')) {
            // A doubled "&&" adds one "&", and the extra ++i steps over the second one, so "A&&B"
            // gives "A&B" and not "AB".
            if (i + 1 < label.size() && label[i + 1] == QLatin1Char('&')) {
                plain += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        plain += label[i];
    }
    return plain;
}

// The status-bar text from the status column; most rows leave it null, and only a few, such as the
// tip of the day and the two open commands, set one.
QString commandStatusText(int id)
{
    return commandRowText(kTexts, id, &CommandTexts::status);
}

// The tooltip of a command, taken from its row's own text or else derived from the plain menu
// text.
QString commandToolTip(int id)
{
    // A row's own tooltip wins. This matters for short labels: Scanner1's menu text "&1" would
    // give just "1", so its row supplies "Scanner 1", and the buttons without a menu item rely on
    // this column alone.
    const CommandTexts* t = findCommandRow(kTexts, id);
    if (t && t->toolTip)
        return QString::fromLatin1(t->toolTip);
    // A tooltip names the command; the dots that promise a dialog are the
    // menu's business.
    QString text = commandText(id);
    // Every trailing dot goes: "Browse PIC.." becomes "Browse PIC" and "Save &As PIC..." becomes
    // "Save As PIC", while a label without dots, such as "Flip", is returned as it is.
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// The title of the help popup, with its "&" mnemonic, as a fixed string; it has no row in kTexts
// and no command id.
QString helpPopupText()
{
    return QStringLiteral("&?");
}
