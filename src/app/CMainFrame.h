#pragma once
// The main window: menu bar, two toolbars, status bar, the palette and
// colour panels, and a static 2 x 2 splitter with the four editor views.

#include "platform/CmdTarget.h"

#include <QList>
#include <QMainWindow>
#include <QRect>
#include <QTimer>

#include <array>
#include <vector>

class CColorPalette;
class CMyRGB;
class CommandRouter;
class CTOLVANApp;
struct MenuNode;
class CTOLVANDoc;
class CTOLVANView;
class QAction;
class QDockWidget;
class SplitTracker;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;

class CMainFrame : public QMainWindow, public CmdTarget {
    Q_OBJECT
public:
    CMainFrame(CTOLVANDoc* doc, CTOLVANApp* app);
    ~CMainFrame() override;

    CommandRouter* Router() const { return m_router; }
    CTOLVANDoc* GetDocument() const { return m_pDoc; }
    // The four panes: front, main, top, side.
    const std::array<CTOLVANView*, 4>& Panes() const { return m_panes; }
    // The view that receives commands first: the one that last had the focus.
    CTOLVANView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CTOLVANView* view);

    // Fills the File menu's recent-file entries from the application's list.
    void UpdateRecentFileItems();
    // Gives every menu of the bar its items now, as if each had been opened.
    void FillMenus();
    QAction* RecentFileItem(int index) const { return m_recentFileItems.at(std::size_t(index)); }
    // Shows the lock keys' states in their indicators (also on a timer).
    void UpdateLockKeyPanes();
    QLabel* LockKeyPane(int index) const { return m_lockPanes.at(std::size_t(index)); }
    // Text of one of the six status-bar text panes.
    void SetPaneText(int index, const QString& text);
    QString PaneText(int index) const;

    // The cover that moves the pane dividers during the Split command.
    SplitTracker* SplitTrackerWidget() const { return m_splitTracker; }
    QToolBar* MainToolBar() const { return m_wndToolBar; }
    QToolBar* ToolsBar() const { return m_wndToolsBar; }
    // Shrinks the tools bar's buttons until all of them show on its side of
    // the window (run after each change of its length).
    void FitToolsBar();
    // A change of the tools bar's length has been seen and its fitting is
    // still to run (once the window's layout has settled).
    bool ToolsBarFitPending() const { return m_bFitToolsBarPending; }
    QDockWidget* PalettePanel() const { return m_wndPalettePanel; }
    QDockWidget* RgbPanel() const { return m_wndRgbPanel; }
    // The palette strip and the current-colour swatch inside the two panels.
    CColorPalette* PaletteStrip() const { return m_wndPalette; }
    // What a window opening beside the main window should leave visible, in
    // screen coordinates: the tool bars, the palette panel and the first
    // view's picture square (the preview window's default place keeps clear
    // of them).
    Q_INVOKABLE QList<QRect> keepClearAreas() const;
    // The picture squares of the other three views, as far as their panes
    // show them, in the order of the panes: a window opening beside the
    // window's work would rather not cover them.
    Q_INVOKABLE QList<QRect> preferClearAreas() const;
    CMyRGB* ColorSwatch() const { return m_wndRGB; }

    // A point message from another process: one engine point of track 1.
    // It needs nothing of the window, so it can also run without one.
    static void OnCopyData(const QByteArray& text);
    // Updates the caption after the document's file changed.
    void UpdateTitle();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Asks each open script editor to save a changed text; false on Cancel.
    bool saveScriptsModified();
    // Whether the point-message socket is opened (it is, after the first paint).
    bool m_bPointSocketOpening = false;

    void OnCreateClient();
    void createMenus();
    void addMenuNodes(QMenu* menu, const std::vector<MenuNode>& nodes);
    void addRecentFileItems(QMenu* menu, const QString& placeholder);
    void createToolBars();
    void createStatusBar();
    void createPanels();
    void createAccelerators();
    void registerCommands();
    void applySiblingTheme();
    void restoreBarState();
    void saveBarState();
    void onMenuAboutToShow(QMenu* menu);
    void togglePanel(QWidget* bar);

    CTOLVANDoc* m_pDoc;
    // Keeps the title and the status bar's layer and count current after every
    // change of the document, not only after the pointer moves over a view.
    int m_nRedrawListener = -1;
    CTOLVANApp* m_pApp;
    CommandRouter* m_router;
    QSplitter* m_wndSplitter = nullptr;
    std::array<QSplitter*, 2> m_rows{};
    std::array<CTOLVANView*, 4> m_panes{};
    CTOLVANView* m_pActiveView = nullptr;
    static constexpr int kMinToolIconSide = 10;
    bool m_bFitToolsBarPending = false;
    QToolBar* m_wndToolBar = nullptr;
    QToolBar* m_wndToolsBar = nullptr;
    QDockWidget* m_wndPalettePanel = nullptr;
    QDockWidget* m_wndRgbPanel = nullptr;
    CColorPalette* m_wndPalette = nullptr;
    CMyRGB* m_wndRGB = nullptr;
    std::array<QLabel*, 6> m_statusPanes{};
    std::array<QLabel*, 3> m_lockPanes{}; // CAP, NUM, SCRL
    QTimer m_lockKeyTimer;
    QMenu* m_tipsMenu = nullptr;
    SplitTracker* m_splitTracker = nullptr;
    QObject* m_helpClickPane = nullptr; // its next button release is swallowed
    std::array<QAction*, 9> m_recentFileItems{};
    bool m_closing = false;
};
