#pragma once
// What the views and tools know of the document: the eight layers, the
// internal clipboard, the undo and redo rings, the editor's switches and
// colours, and the 24 tools. The layers and the clipboard are values inside
// the document, which lives on the heap; the rings' slots are allocated on
// their first use. The
// application's document derives from it and adds the engine, the files and
// the commands.

#include "model/C3DObject.h"
#include "model/LazyPicture.h"

#include "editor/tools/CActivePointTool.h"
#include "editor/tools/CBrushPointTool.h"
#include "editor/tools/CClonePointTool.h"
#include "editor/tools/CCopyTool.h"
#include "editor/tools/CDeletePointTool.h"
#include "editor/tools/CEllipseTool.h"
#include "editor/tools/CFreehandTool.h"
#include "editor/tools/CLineTool.h"
#include "editor/tools/CMovePointTool.h"
#include "editor/tools/CMoveTool.h"
#include "editor/tools/CPointTool.h"
#include "editor/tools/CRectangleTool.h"
#include "editor/tools/CRotateTool.h"
#include "editor/tools/CScaleTool.h"
#include "editor/tools/CSelectGroupTool.h"
#include "editor/tools/CSelectTool.h"
#include "editor/tools/CSpiralTool.h"
#include "editor/tools/CSplineTool.h"
#include "editor/tools/CStarTool.h"
#include "editor/tools/CTextTool.h"
#include "editor/tools/CTransformTool.h"
#include "editor/tools/CWaveTool.h"
#include "editor/tools/CXCorners.h"
#include "editor/tools/CZoomTool.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CTOLVANView;

// A fixed circle of pictures without a count of valid entries: popping more
// than was pushed returns whatever the slot holds, an empty picture for a slot
// never stored into. A slot takes its memory when a picture is first stored in
// it, so a fresh document does not hold 256 pictures it may never use.
class CPictureRing {
public:
    static constexpr int kSize = 128;

    // The slots, read-only; a slot never stored into reads as an empty
    // picture.
    class Slots {
    public:
        const C3DObject& operator[](int i) const;
        bool IsStored(int i) const { return m_slots[i] != nullptr; }

    private:
        friend class CPictureRing;
        std::unique_ptr<C3DObject> m_slots[kSize];
    };

    void Push(const C3DObject& picture);
    const C3DObject& Pop();

    int m_nTop = 0;
    Slots m_entries;
};

using COLORREF = std::uint32_t; // 0x00BBGGRR

class EditorDocument {
public:
    static constexpr int kLayers = 8;
    static constexpr int kTools = 24;

    EditorDocument();
    virtual ~EditorDocument();
    EditorDocument(const EditorDocument&) = delete;
    EditorDocument& operator=(const EditorDocument&) = delete;

    C3DObject& CurrentLayer() { return Layer(m_nCurLayer); }
    const C3DObject& CurrentLayer() const { return ReadLayer(m_nCurLayer); }
    // Layer n (0 to 7) for changing. A layer takes memory only from its first
    // change; until then it reads as an empty picture.
    C3DObject& Layer(int n) { return m_pictures[n].get(); }
    // Layer n for reading; never allocates it.
    const C3DObject& ReadLayer(int n) const { return m_pictures[n].get(); }
    // Whether layer n was ever changed; one that was not is empty.
    bool LayerInUse(int n) const { return m_pictures[n].IsAllocated(); }

    // The edit road: SaveUndo before a change, then RedrawAllViews and UpdateLaser.
    void SaveUndo();
    void Undo();
    void Redo();
    void RedrawAllViews();
    virtual void UpdateLaser() = 0;
    // Moves the crosshair of every view to the cursor while the crosshair
    // cursor is on.
    virtual void UpdateCrosshairInViews();
    // The engine's output switch of the current track, then a laser update.
    virtual void ToggleLaserOutput() {}
    // The laser preview window, which the application owns.
    virtual void TogglePreviewWindow() {}
    // The views open the preview when the program starts; it leaves the keys
    // with the main window.
    virtual void OpenPreviewWindowAtStart() {}
    virtual bool IsPreviewWindowOpen() const { return false; }
    virtual void InvalidatePreviewWindow() {}
    // The modeless windows that keep their positions in the profile, which
    // the application owns. Closing returns whether the window was open;
    // opening creates it (again) at its stored position.
    enum class ModelessWindow { Preview, ScanningParameter, ActivePoint };
    virtual bool CloseModelessWindow(ModelessWindow) { return false; }
    virtual void OpenModelessWindow(ModelessWindow) {}
    // The active-point window: whether it is open, and a refresh of it from
    // the current layer's current point (the refresh also makes the select
    // tool current).
    virtual bool IsActivePointWindowOpen() const { return false; }
    virtual void RefreshActivePointWindow() {}

    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    bool IsModified() const { return m_bModified; }

    // The views register themselves; RedrawAllViews repaints them in this order.
    void AddView(CTOLVANView* view);
    void RemoveView(CTOLVANView* view);
    const std::vector<CTOLVANView*>& Views() const { return m_views; }
    // Told after every RedrawAllViews, which follows every change of the
    // layers and every switch of the current layer: windows that show a
    // layer's contents follow it. Add returns the id that removes it again.
    int AddRedrawListener(std::function<void()> listener);
    void RemoveRedrawListener(int id);

    // The tool of a tool id 0..23, null for other ids.
    CTool* ToolById(int id);
    // Makes the tool of the id current (nothing for an unknown id). The tool
    // that was current ends any drag or figure in progress, and the views
    // are redrawn when its preview may still show.
    void SetCurrentTool(int id);

    int m_nCurLayer = 0;
    unsigned char m_bShowBlanked[kLayers];
    int m_nEditFrame = 1;
    int m_nEngineSub = 0;
    int m_nTransformIndex = 0;
    int m_nColorBuffer = 0;
    LazyPicture m_pictures[kLayers];
    LazyPicture m_clipboard;
    CPictureRing m_undo;
    CPictureRing m_redo;
    bool m_bLaser = true;
    bool m_bAutoOptimize = true;
    bool m_bCrosshairCursor = false;
    bool m_bMouseToLaser = false;
    COLORREF m_clrActivePoint = 0xFFFF00;
    COLORREF m_clrView = 0;
    COLORREF m_clrGrid = 0xC0C0C0;
    int m_nTool = 0;
    CTool* m_pTool = nullptr;

    CLineTool m_lineTool;
    CRectangleTool m_rectangleTool;
    CEllipseTool m_ellipseTool;
    CSpiralTool m_spiralTool;
    CStarTool m_starTool;
    CWaveTool m_waveTool;
    CXCorners m_xCorners;
    CSelectTool m_selectTool;
    CPointTool m_pointTool;
    CDeletePointTool m_deletePointTool;
    CClonePointTool m_clonePointTool;
    CMovePointTool m_movePointTool;
    CMoveTool m_moveTool;
    CScaleTool m_scaleTool;
    CRotateTool m_rotateTool;
    CCopyTool m_copyTool;
    CSelectGroupTool m_selectGroupTool;
    CTextTool m_textTool;
    CZoomTool m_zoomTool;
    CActivePointTool m_activePointTool;
    CTransformTool m_transformTool;
    CSplineTool m_splineTool;
    CBrushPointTool m_brushPointTool;
    CFreehandTool m_freehandTool;

private:
    bool m_bModified = false;
    std::vector<CTOLVANView*> m_views;
    std::vector<std::pair<int, std::function<void()>>> m_redrawListeners;
    int m_nNextListener = 1;
};
