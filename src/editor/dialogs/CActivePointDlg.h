#pragma once
// The "Active point attributes" tool window: shows and edits every attribute
// of the current point of the current layer. Each change of a control writes
// into that point at once (undo copy, change, redraw, laser update). The
// point number picks the point; the arrow keys step through the points, and
// the keys A, B, C, D and V toggle Active and Blank, remember and paste the
// colour, and delete the point. There is at most one window:
// g_pActivePointDlg points to it while it is open. While it is open the
// select and active-point tools call RefreshFromCurrentPoint after they pick
// a point, so that the window follows. It also shows the current point again
// after every change of the layers made elsewhere (a tool, a command, undo, a
// switch of the current layer), without choosing a tool.

#include "editor/dialogs/EditingWindow.h"

class EditorDocument;
class C3DObject;

class CActivePointDlg : public EditingWindow {
public:
    enum { IDD = 148 };
    // Control ids.
    enum {
        IDC_X = 1014,
        IDC_Y = 1015,
        IDC_COLORINDEX = 1017,
        IDC_SPIN_COLORINDEX = 1018,
        IDC_BLANK = 1019,
        IDC_R = 1020,
        IDC_REPEATS = 1021,
        IDC_SPIN_REPEATS = 1022,
        IDC_PART = 1023,
        IDC_SPIN_PART = 1024,
        IDC_SPIN_R = 1025,
        IDC_G = 1026,
        IDC_SPIN_G = 1027,
        IDC_B = 1028,
        IDC_SPIN_B = 1029,
        IDC_Z = 1034,
        IDC_FLAG = 1037,
        IDC_SPIN_X = 1038,
        IDC_SPIN_Y = 1039,
        IDC_SPIN_Z = 1040,
        IDC_POINTNUMBER = 1059,
        IDC_SPIN_POINTNUMBER = 1060,
        IDC_ACTIVE = 1069,
        IDC_DELETE = 1076,
        IDC_BAR_COLORINDEX = 1136,
        IDC_BAR_REPEATS = 1137,
        IDC_BAR_PART = 1138,
        IDC_BAR_R = 1139,
        IDC_BAR_G = 1140,
        IDC_BAR_B = 1141,
        IDC_CLONE = 1143,
        IDC_COLOR = 1244,
    };

    // Builds and shows the window on the document's current point; makes the
    // select tool current. Open it through OpenActivePointWindow.
    explicit CActivePointDlg(EditorDocument* doc, QWidget* parent = nullptr);
    // Leaves the layer without a current point and clears g_pActivePointDlg.
    ~CActivePointDlg() override;

    // Shows the current point of the current layer (no undo copy, no laser
    // update) and makes the select tool current.
    void RefreshFromCurrentPoint();

    // The actions behind the controls and keys.
    void OnPointNumberChange();
    void OnAttributeChange(int controlId);
    void OnCoordinateArrow(int upDownId, int delta);
    void OnDeletePoint();
    void OnClonePoint();
    void OnColor();
    // Handles the window's keys; false for keys it does not know.
    bool OnKey(int key);

    EditorDocument* m_pDoc;
    double m_dStep = 0.0;
    int m_nActive = 0;
    int m_nBlank = 0;
    int m_nFlag = 0;
    int m_nPointNumber = 0;
    int m_nColorIndex = 0;
    int m_nPart = 0;
    int m_nRepeats = 0;
    double m_dX = 0.0;
    double m_dY = 0.0;
    double m_dZ = 0.0;
    int m_nB = 0;
    int m_nG = 0;
    int m_nR = 0;
    // The colour that C remembers and V paints.
    int m_nMemoryR = 0;
    int m_nMemoryG = 0;
    int m_nMemoryB = 0;

protected:
    void DoDataExchange(Ddx& dx) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void connectControls();
    void OnInitDialog();
    // The current layer, its current index kept on a point of the picture.
    C3DObject& picture();
    void setColorBars();
    void setCurrentRGB();
    void watchKeys(QObject* object);
    // Writes the current point into the members, the bars and the controls.
    void showCurrentPoint();
    // The views were redrawn: shows the current point once the change that
    // redrew them is done, unless the change is the window's own.
    void followDocument();
    // The window's end as the document sees it: no current point, no window.
    void leaveDocument();

    bool m_bLeft = false;
    int m_nRedrawListener = 0;
    bool m_bFollowPending = false;

    // The last key event handled: a key that an edit does not take travels
    // on to the window, and must not act twice.
    const void* m_pLastKey = nullptr;
    int m_nLastKeyCode = 0;
    quint64 m_nLastKeyTime = 0;
};

// The open window, null while it is closed.
extern CActivePointDlg* g_pActivePointDlg;

// Opens the window on the document unless it is open already; returns the
// open window.
CActivePointDlg* OpenActivePointWindow(EditorDocument* doc, QWidget* parent = nullptr);
// Closes the open window as the user does (its place is stored); returns
// whether a window was open.
bool CloseActivePointWindow();
// Destroys the open window without storing its place (the views' reset of the
// window positions, and before the document goes away). Returns whether a
// window was open.
bool DestroyActivePointWindow();
