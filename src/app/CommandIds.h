#pragma once
// Command ids of the main window: its menus, toolbars, accelerators and the
// commands reachable only by sending them. The numbers are fixed: profiles,
// scripts and the toolbar layout refer to them. Ids are unique within one
// window only; other windows have their own tables.

namespace cmd {

enum : int {
    // Tips and tricks, added to every menu at run time.
    TipOfTheDay = 106,

    // File
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FilePrintSetup = 57606,
    FilePrint = 57607,
    FilePrintDirect = 57608,
    FilePrintPreview = 57609,
    FileSendMail = 57612,
    FileMruFirst = 57616,
    FileBrowsePic = 33007,
    FileOpenCat = 32954,
    FileOpenPlt = 32953,
    ExportDravikPal = 33084,
    ExportDravikRgb = 33083,
    ExportIlda = 33081,
    FileGetPicFromTemp = 33013,
    FileSendPicToTemp = 33012,
    AppExit = 57665,

    // Edit
    EditUndo = 57643,
    EditRedo = 32815,
    EditCut = 57635,
    EditCopy = 57634,
    EditPaste = 57637,
    EditDelete = 32995,
    EditCutButton = 32926,
    EditPaint = 32795,
    EditAllActive = 32879,
    EditAllInactive = 32880,
    EditSelectMask = 32828,
    EditInvertSelection = 32825,
    EditPointAttributes = 32816,
    EditScript = 32819,
    EditActivePoint = 32826,
    EditScanningParameter = 32867,
    EditMerge = 32919,

    // Layers ("Overlay")
    Overlay0 = 32805,
    Overlay1 = 32801,
    Overlay2 = 32802,
    Overlay3 = 32803,
    Overlay4 = 32804,
    Overlay5 = 32806,
    Overlay6 = 32807,
    Overlay7 = 32808,

    // Output tracks; 5 and 6 have no menu item, button or key.
    Scanner1 = 32857,
    Scanner2 = 32858,
    Scanner3 = 32859,
    Scanner4 = 32872,
    Scanner5 = 32917,
    Scanner6 = 32918,

    // Background image of a view
    BitmapNew = 32892,
    BitmapOpen = 32891,
    BitmapMapColorOntoDepth = 32893,
    BitmapStretch = 32894,
    BitmapMapRgbToColor = 32920,
    BitmapVisible = 32962,

    // View
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
    ViewTools = 32836,
    ViewPalette = 32837,
    ViewRgb = 32960,
    ViewGradient = 33001,
    ViewSize = 32777,
    ViewAnimator = 32838,
    ViewLaserOutput = 32900,
    ViewPreviewWindow = 32906,
    VisualizerOff = 33088,
    VisualizerVistrelQuandor = 33089,
    VisualizerCapture = 33090,
    ViewResetStoredWindowpos = 33045,
    WindowSplit = 57653,
    ViewSwitchOffMonitor = 32994,

    // Tools
    ToolSelect = 32776,
    ToolSelectGroup = 32786,
    ToolLine = 32771,
    ToolSpline = 32910,
    ToolPoint = 32774,
    ToolEllipse = 32773,
    ToolSpiral = 33006,
    ToolRectangle = 32772,
    ToolText = 32794,
    ToolDeletePoint = 32775,
    ToolClonePoint = 32835,
    ToolMovePoint = 32781,
    ToolMove = 32782,
    ToolCopy = 32785,
    ToolRotate = 32784,
    ToolScale = 32783,
    ToolZoom = 32813,
    ToolActivePoint = 32827,
    ToolActivePointButton = 33039,
    ToolTransform = 32868,
    ToolBrush = 32979,
    ToolFreehand = 32980,
    ToolBrushPoint = 32978,
    ToolWave = 33015,
    ToolXCorners = 33019,
    ToolStar = 33024,

    // Projections of the active view
    ToolFront = 32778,
    ToolTop = 32779,
    ToolSide = 32780,
    Tool3D = 32792,

    // Options
    OptionsSnapToGrid = 32793,
    OptionsShowCrosshair = 32810,
    OptionsGrid = 32814,
    OptionsLaser = 32848,
    OptionsShowPoints = 32850,
    OptionsAutoOptimize = 32855,
    OptionsActivePointColor = 32870,
    OptionsViewColor = 32887,
    OptionsGridColor = 33072,
    OptionsCrosshairCursor = 32907,
    OptionsMenuAnimation = 33031,
    OptionsKeepLastPath = 33034,

    // Transform
    TransformCenter = 32787,
    TransformMaximize = 32820,
    WrapSphere = 32789,
    WrapCylinder = 32790,
    WrapHalfCylinder = 33078,
    WrapCone = 32791,
    TransformBspline = 32796,
    TransformInterpolate = 32799,
    TransformNormalVector = 32809,
    TransformExtrude = 32812,
    TransformRotaryBody = 32817,
    TransformScrew = 32818,
    TransformFlip = 32821,
    TransformFlop = 32822,
    TransformRainbow = 32869,
    TransformAccent = 33044,
    TransformGradient = 33036,
    SfxRemoveDoublePoints = 33052,
    TransformReverseOrder = 32871,
    TransformToPoints = 32982,

    // About
    AppAbout = 57664,

    // Toolbar and key commands without a menu item
    LockX = 32913,
    LockY = 32915,
    LockZ = 32916,
    MouseToLaser = 33076,
    CatReload = 32986,
    CatFrameNext = 32990,
    CatFramePrev = 32992,
    ControlCenter = 32977,
    ContextHelp = 57669,
    NextPane = 57680,
    PrevPane = 57681,

    // Served but sent by nothing in the main window
    FrameEmptyHandler = 32967,
    GlobalSetting = 32958,
    RemoveDoublePoints = 33049,
};

} // namespace cmd
