#pragma once
// The animator: the picture library of the editor. A modeless window over the
// engine's frame memory of the current output track, with a grid of 24
// thumbnails, a frame counter with a scroll bar over all frame numbers, a
// From/To range and a menu of frame commands (catalogues, exchange imports and
// exports, picture files, a clipboard of frames, range operations and
// animations). Every "Animator..." and "Open CAT..." opens another window; each
// deletes itself when it is closed and leaves its counter, range, selection and
// catalogue name in the profile ("Animator"), so the window closed last wins.

#include "app/C3DObjectWnd.h"
#include "model/Globals.h"
#include "platform/CmdTarget.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class BuddySpin;
class CTOLVANDoc;
class C3DObject;
class CommandRouter;
class EngineFileReports;
class QFrame;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QScrollBar;

// The scanners of the toolbar (1 to 4); each has a picture library of its own.
constexpr int kLibraryScanners = 4;
// Each scanner's library remembers its own catalogue, indexed by the scanner
// (entry 0 serves any other track). g_strCatFileName: the file that Save
// writes and the dialogs propose ("UNKNOWN.CAT" at start); an animator window
// opened on a scanner whose library holds no catalogue of this run takes the
// profile's "FileName".
extern std::array<QString, kLibraryScanners + 1> g_strCatFileName;
// The catalogue file each library was last read from or written to in this
// run (empty before any). The profile brings back the name of the last
// catalogue, but not its frames: Save writes over that file only once this
// run has read or written it into the same library, and asks for a file
// otherwise.
extern std::array<QString, kLibraryScanners + 1> g_strCatFileInMemory;
// The entry of those two that belongs to a track.
int LibraryIndex(int track);
// The filter of the catalogue file dialogs.
inline const QString kCatalogueFilter = QStringLiteral("Picture Catalogue (*.CAT)|*.CAT|");

class CAnimatorDlg : public QDialog, public CmdTarget {
    Q_OBJECT
public:
    // Scroll codes of OnHScroll.
    enum ScrollCode {
        LineLeft,
        LineRight,
        PageLeft,
        PageRight,
        ThumbPosition,
        ThumbTrack,
        EndScroll
    };

    static constexpr int kMaxFrameNumber = 32768; // the edits' range
    static constexpr int kPage = 24;              // columns x rows of the grid

    // Reads the profile, builds the window and shows it. Created with new; the
    // window deletes itself once it is closed. owner (the main window) only
    // keeps the window above it; null makes a free window.
    explicit CAnimatorDlg(CTOLVANDoc* doc, QWidget* owner = nullptr);
    ~CAnimatorDlg() override;

    // Moves the three integers into the edits (false) or reads and checks the
    // edits From, To, Frame in that order (true); a refused edit is reported
    // and stops the reading there. Returns whether every edit was taken.
    bool UpdateData(bool bSaveAndValidate = true);

    // Navigation.
    void OnHScroll(int code, int thumbPos = 0);
    void OnChangeFrame();
    void OnNextPage();
    void OnPrevPage();
    void OnFromButton();
    void OnToButton();
    // Enter does nothing; Esc, "Close", "Exit" and the close box destroy the window.
    void OnOK() {}
    void OnCancel();
    // Hides the window, stores its values in the profile and deletes it later.
    void DestroyWindow();
    bool IsDestroyed() const { return m_bDestroyed; }

    // Catalogue, imports and exports, picture files (CAnimatorFileCommands.cpp).
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnImportIlda();
    void OnImportQrb();
    void OnImportKvt();
    void OnExportIlda();
    void OnLoadPic();
    void OnSavePic();
    void OnSaveFromToPics();
    // Clipboard of frames (CAnimatorFileCommands.cpp).
    void OnEditCopy();
    void OnEditClear();
    void OnEditCut();
    void OnEditPaste();
    void OnClearClipboard();
    void OnExportFromUntilToPic();

    // Range operations, special functions and animations (CAnimatorFrameCommands.cpp).
    void OnFlip();
    void OnFlop();
    void OnOptimize();
    void OnMaximize();
    void OnCenter();
    void OnPaint();
    void OnSetPointRepeatsZero();
    void OnDeleteDoublePoints();
    void OnOptimizeFrames();
    void OnConvertPalToRgb();
    void OnRemoveDoublePoints();
    void OnLoadAnimation();
    void OnSavePendrixAni();
    void OnSaveDravikAni();
    void OnRecolorAll();

    C3DObjectWnd& Frames() { return m_wndFrames; }
    CommandRouter* Router() const { return m_router; }
    QMenuBar* MenuBar() const { return m_menuBar; }
    QLineEdit* FrameEdit() const { return m_editFrame; }
    QLineEdit* FromEdit() const { return m_editFrom; }
    QLineEdit* ToEdit() const { return m_editTo; }
    QScrollBar* FrameScrollBar() const { return m_scrollFrames; }
    BuddySpin* FrameSpin() const { return m_spinFrame; }

    // Names the current scanner, whose library the window shows, in the
    // caption and redraws the grid from that scanner's frames.
    void ShowScanner();
    // After the current scanner changed: every open window follows it.
    static void ScannerChanged();
    // Whether the picture library of a track holds frames changed since a
    // catalogue was last opened or saved (CAnimatorLibrary.cpp).
    static bool LibraryNeedsSaving(int track = g_nTrack);
    // Asks "Save the picture library?" about the track's library when it
    // needs saving, naming the scanner and the file that Yes writes; Yes
    // saves it as the animator's Save does. False when the user cancelled or
    // it was not saved.
    static bool SaveLibraryModified(QWidget* parent, int track = g_nTrack);
    // The same question about every scanner's library, in scanner order (at
    // closing: each scanner's frames would be lost). False at the first
    // Cancel or failed save.
    static bool SaveAllLibrariesModified(QWidget* parent);
    // The animator's Save and Save As of a track's library: Save writes the
    // library's own catalogue, or asks for a file when it has none.
    static bool SaveLibrary(QWidget* parent, int track = g_nTrack);
    static bool SaveLibraryAs(QWidget* parent, int track = g_nTrack);

    // The open windows, in the order they were opened.
    static const std::vector<CAnimatorDlg*>& OpenWindows();
    // Destroys the windows open on a document (before the document goes away).
    static void CloseWindowsOf(const CTOLVANDoc* doc);

    CTOLVANDoc* m_pDoc = nullptr;
    C3DObjectWnd m_wndFrames;
    int m_nFrom = 0;
    int m_nTo = 0;
    int m_nFrame = 0;

protected:
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenu();
    void registerCommands();
    void registerFileCommands();
    void registerFrameCommands();
    void OnInitDialog();
    void PostNcDestroy();
    void repaintFrames();

    // Runs op on every frame of the range From..To, read into a work picture
    // and written back (nothing when From is above To). Frames with more
    // points than a picture holds are left unchanged; returns how many.
    int forEachFrameOfRange(const std::function<void(C3DObject&)>& op);
    // "Recolor all" over its frames; returns how many were left for their size.
    int recolorFrames();
    // A Transform-menu operation: reads the edits, then op on each frame of
    // the range, with every point active first when allActive is set.
    void transformRange(bool allActive, const std::function<void(C3DObject&)>& op);
    // The selected frame as an engine frame number; false when it lies
    // outside the engine's frames.
    bool selectedFrameWord(int& frame) const;
    // Copies the frames From..To into the clipboard folder, up to the first
    // that cannot be written whole, and returns the last frame copied whole
    // (From - 1 when none was): the clipboard's range ends there.
    int copyRangeToClipboard(EngineFileReports& reports);

    CommandRouter* m_router = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QFrame* m_placeholder = nullptr;
    BuddySpin* m_spinFrame = nullptr;
    QLineEdit* m_editFrame = nullptr;
    QLineEdit* m_editTo = nullptr;
    QLineEdit* m_editFrom = nullptr;
    QScrollBar* m_scrollFrames = nullptr;
    QPushButton* m_btnPrev = nullptr;
    QPushButton* m_btnNext = nullptr;
    QPushButton* m_btnFrom = nullptr;
    QPushButton* m_btnTo = nullptr;
    QPushButton* m_btnClose = nullptr;
    bool m_bDestroyed = false;
};
