#pragma once
// Command ids of the animator window's menu. They are the window's own:
// several of them reuse numbers that mean something else in the main window.

namespace animcmd {

enum : int {
    // File
    FileNew = 32844,
    FileOpen = 32842,
    FileSave = 32846,
    FileSaveAs = 32886,
    ImportIlda = 32889,
    ImportQrb = 32957,
    ImportKvt = 32961,
    ExportIlda = 32890,
    LoadPic = 33008,
    SavePic = 33009,
    SaveFromToPics = 33080,
    Exit = 32847,

    // Edit
    Cut = 32874,
    Copy = 32876,
    Paste = 32878,
    Clear = 32883,
    ClearClipboard = 32881,
    SetPointRepeatsZero = 33041,
    DeleteDoublePoints = 33042,
    OptimizeFrames = 33043,
    ConvertPalToRgb = 33074,
    ExportFromUntilToPic = 33073,

    // Animation
    LoadAnimation = 33092,
    SavePendrixAni = 33085,
    SaveDravikAni = 33086,
    RecolorAll = 33047,

    // Transform
    Flip = 32896,
    Flop = 32898,
    Optimize = 32899,
    Maximize = 32903,
    Center = 32905,
    Paint = 32908,

    // Menu bar items
    EditorToAnimator = 32921,
    AnimatorToEditor = 32922,

    // Served without a menu item: repeated points removed from the range.
    RemoveDoublePoints = 33052,
};

} // namespace animcmd
