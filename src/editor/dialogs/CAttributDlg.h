#pragma once
// The "Attribut" tool window: sets one attribute at a time on every selected
// point of the current layer. Its controls hold values of their own (it does
// not show what the points hold); each change of a control writes that one
// value into all selected points at once, with an undo copy, a redraw and a
// laser update. A pad of direction buttons nudges the selection by Step.
// Any number of these windows may be open; each deletes itself when closed.

#include "editor/dialogs/EditingWindow.h"

class EditorDocument;

class CAttributDlg : public EditingWindow {
public:
    enum { IDD = 142 };
    // Control ids.
    enum {
        IDC_X = 1014,
        IDC_Y = 1015,
        IDC_COLORINDEX = 1017,
        IDC_SPIN_COLORINDEX = 1018,
        IDC_BLANK = 1019,
        IDC_REPEATS = 1021,
        IDC_SPIN_REPEATS = 1022,
        IDC_PART = 1023,
        IDC_SPIN_PART = 1024,
        IDC_Z = 1034,
        IDC_SPIN_X = 1038,
        IDC_SPIN_Y = 1039,
        IDC_SPIN_Z = 1040,
        IDC_BAR_COLORINDEX = 1136,
        IDC_BAR_REPEATS = 1137,
        IDC_BAR_PART = 1138,
        IDC_NORTH = 1202,
        IDC_SOUTH = 1203,
        IDC_WEST = 1204,
        IDC_EAST = 1205,
        IDC_FINE = 1206,
        IDC_NORTHWEST = 1208,
        IDC_NORTHEAST = 1209,
        IDC_SOUTHEAST = 1210,
        IDC_SOUTHWEST = 1211,
        IDC_ZPLUS = 1212,
        IDC_ZMINUS = 1213,
        IDC_COLOR = 1244,
    };

    // Builds and shows the window; changes no point.
    explicit CAttributDlg(EditorDocument* doc, QWidget* parent = nullptr);

    // The actions behind the controls.
    void OnAttributeChange(int editId);
    void OnBlank();
    void OnDirection(int buttonId);
    void OnFine();
    void OnCoordinateArrow(int upDownId, int delta);
    void OnColor();

    EditorDocument* m_pDoc;
    double m_dStep = 0.01;
    int m_nBlank = 0;
    int m_nColorIndex = 0;
    int m_nPart = 0;
    int m_nRepeats = 0;
    int m_nFine = 0;
    double m_dX = 0.0;
    double m_dY = 0.0;
    double m_dZ = 0.0;
    int m_nB = 0;
    int m_nG = 0;
    int m_nR = 0;

protected:
    void DoDataExchange(Ddx& dx) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void connectControls();
    void OnInitDialog();
    void restorePlacement();
    // The selected points of the current layer, looked up at each action.
    template <typename F> void forSelected(F&& f);
};
