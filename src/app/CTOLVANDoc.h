#pragma once
// The one document of the application: the editor's layers, rings and tools
// (EditorDocument), the engine's life and output tracks, the PIC file of the
// current layer, and the document's commands.

#include "editor/EditorDocument.h"
#include "laser/ScanningDocument.h"
#include "platform/CmdTarget.h"

#include <QList>
#include <QString>

#include <functional>

class Archive;
class QWidget;

class CTOLVANDoc : public EditorDocument, public CmdTarget, public ScanningDocument {
public:
    CTOLVANDoc();
    ~CTOLVANDoc() override;

    // File New on the existing document.
    bool OnNewDocument();
    // Reads or writes the current layer as a PIC file.
    void Serialize(Archive& ar);

    // The framework's document handling, per layer: each layer has its own
    // file, and a file belongs to one layer at a time. Opening reads into the
    // current layer and gives it the file; it is undoable (Undo brings back
    // the picture and the file the layer had). A file that cannot be read is
    // reported and leaves the layer as it was. Writing a layer tells how many
    // of its points the file holds on the frame's edge.
    bool OnOpenDocument(const QString& path);
    // Writes the current layer to path.
    bool OnSaveDocument(const QString& path);
    // Save: the current layer to its file, or through the Save As prompt when it has none.
    bool DoFileSave();
    // Save As (path empty) or Save to the given path, of the current layer.
    bool DoSave(const QString& path);
    // Writes layer n to its own file, asking for one when it has none; false
    // when it was not saved (cancelled or failed, the failure reported).
    bool SaveLayer(int n);
    // Asks whether to save the layers that hold unsaved work, naming them and
    // their files; Yes saves each. False when the user cancelled or a save
    // did not happen. Asks nothing when no layer holds unsaved work.
    bool SaveModified();
    // The same question about layer n alone, which New and Open replace.
    bool SaveModifiedLayer(int n);
    // The current layer's file.
    const QString& GetPathName() const { return LayerPath(m_nCurLayer); }
    void SetPathName(const QString& path);
    // The current layer's file name, or the program's name for a layer without one.
    QString GetTitle() const;
    // Asks for a file name to save under; set by the application (its
    // document manager's prompt). Returns "" on cancel.
    std::function<QString(const QString& proposed)> m_promptSaveAs;
    // Told of every file a layer was written to, however the save was asked
    // for (Save, Save As, or Yes to the question before New, Open or Exit);
    // set by the application, which lists the file among the recent ones.
    std::function<void(const QString& path)> m_fileSaved;

    // Laser update and the engine's output tracks.
    void UpdateLaser() override;

    // What the scanning-parameter window works on.
    int ScanningSub() const override { return m_nEngineSub; }
    int ScanningFrame() const override { return m_nEditFrame; }
    int ScanningViewCount() const override { return int(Views().size()); }
    void SetViewRGBDisplay(int view, bool rgb) override;
    void RedrawScanningViews() override { RedrawAllViews(); }
    void UpdateScanningLaser() override { UpdateLaser(); }
    void BeginEngineSessions();
    void EndEngineSessions();
    void SavePreviewFlags();
    void LoadPreviewFlags();

    // The laser preview window.
    void TogglePreviewWindow() override;
    void OpenPreviewWindowAtStart() override;
    bool IsPreviewWindowOpen() const override;
    void InvalidatePreviewWindow() override;
    // The modeless single-instance windows.
    bool CloseModelessWindow(ModelessWindow window) override;
    void OpenModelessWindow(ModelessWindow window) override;
    bool IsActivePointWindowOpen() const override;
    void RefreshActivePointWindow() override;
    // The window that owns the preview window (the main window).
    QWidget* m_pPreviewOwner = nullptr;

    // Laser, output and track commands.
    void OnOptionsLaser();
    void ToggleLaserOutput() override;
    void OnScanner(int track);

    // Tool selection by tool id (0..23), with the re-select action when the
    // tool is already current.
    void SelectTool(int toolId);
    // Options dialogs of the tools, run when a tool is selected again; set by
    // the editor once the dialogs exist.
    std::function<void(int toolId)> m_editToolOptions;
    // Opens the active-point window (selected with the active-point tool).
    std::function<void()> m_openActivePointWindow;

    // Edit, selection and layer commands.
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditMerge();
    // Loads the next (+1) or previous (-1) engine frame into the current layer.
    void OnCatFrameStep(int step);
    // The colour dialog for one of the option colours; OK stores the choice
    // and redraws, Cancel changes nothing.
    void OnOptionsColor(COLORREF& field, const QString& title);

private:
    void registerEditCommands();
    // The Transform menu (CTOLVANDocTransform.cpp).
    void registerTransformCommands();
    // The editing windows: point attributes, active point, select mask
    // (CTOLVANDocWindows.cpp).
    void registerWindowCommands();
    // The picture library, import, export and visualiser (CTOLVANDocLibrary.cpp).
    void registerLibraryCommands();
    void readSettings();
    void writeSettings() const;
    void registerCommands();
    bool writeLayer(int n, const QString& path, bool* notReplaceable = nullptr);
    // Before layer n is written to path: when another layer holds that file,
    // asks whether to write all the same (that layer then lets go of it).
    bool mayWriteLayerTo(int n, const QString& path);
    bool askToSave(const QList<int>& layers);
    // Points of the file being opened that the layer could not take.
    int m_nPointsLeftOut = 0;
};
