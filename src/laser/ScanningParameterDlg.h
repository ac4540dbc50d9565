#pragma once
// The modeless "ScanningParameter" window: the user edits the scanning
// parameters while the laser output runs. Every change goes to the engine at
// once for the current output track, the preview is repainted, and the values
// are stored in the profile (some at once, the rest when the window closes).
// It also outputs a test picture in place of the edited picture and draws
// the corner-repeat curve. There is at most one window; g_pScanningParameterDlg
// points to it while it is open.
//
// The application opens it with OpenScanningParameterWindow and provides the
// repaints of windows this folder does not own through scanningParameterHooks().

#include "laser/ScanningParameters.h"

#include <QDialog>
#include <QString>

#include <functional>

class BuddySpin;
class CornerRepeatCurve;
class Ddx;
class ScanningDocument;
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CScanningParameterDlg : public QDialog {
    Q_OBJECT
public:
    // Reads the settings, builds and shows the window, and applies the flags.
    explicit CScanningParameterDlg(ScanningDocument* doc, QWidget* parent = nullptr);
    ~CScanningParameterDlg() override;

    // Moves the values between the members and the controls. Taking refuses
    // the first invalid field with its message and returns false; the values
    // after it keep theirs.
    bool UpdateData(bool bSaveAndValidate = true);

    // The operations behind the controls (each takes the controls' values first).
    void OnBlankingChange();
    void ApplyPointRate();
    void ApplyToStartPoint();
    void ApplyWorld();
    void ApplyOptimizeValues();
    void OnShiftSizeChange();
    void OnSpinSize(int delta);
    void OnSpinOffsetX(int delta);
    void OnSpinOffsetY(int delta);
    void ApplyFlags();
    void OnOK();
    void OnDefault();
    void OnShowTestPicture();
    void OnBrowseTestPicture();
    void ReloadTestPicture();
    // Takes a typed value not yet taken, stores the values, puts the edited
    // picture back on the output, and destroys the window.
    void OnClose();

    const ScanningValues& values() const { return m_values; }

    ScanningDocument* m_pDoc;
    int m_bInvertX = 0;
    int m_bInvertY = 0;
    double m_dSize = 1.0;
    double m_dOffsetX = 0.0;
    double m_dOffsetY = 0.0;
    double m_dStep = 0.01;
    QString m_strTestPicture;
    QString m_strTestPictureName;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void connectControls();
    void OnInitDialog();
    void DoDataExchange(Ddx& dx);
    void exchangeSwitches(Ddx& dx);
    void LoadSettings(bool withSoftSwitches);
    void ApplyWorldShiftSize();
    void stepShiftSize(double& value, int delta);
    // Says why the test picture at path cannot be output; false when it can.
    bool refuseTestPicture(const QString& path);
    void loadTestPictureFile(const QString& path);
    void repaintPreview();
    void repaintPaletteStrip();
    // Runs a change handler unless another one is still running (a message
    // box of a refused field moves the focus, which ends other edits).
    void guarded(void (CScanningParameterDlg::*handler)());

    ScanningValues m_values;
    bool m_bBusy = false;
    bool m_bClosing = false;

    QLineEdit* m_editMaxdistDrawn;
    QLineEdit* m_editMaxdistBlanked;
    QLineEdit* m_editPreBlankingOn;
    QLineEdit* m_editPostBlankingOff;
    QLineEdit* m_editPreBlankingOff;
    QLineEdit* m_editPostBlankingOn;
    QLineEdit* m_editToStartPoint;
    QLineEdit* m_editPointRate;
    QLineEdit* m_editWorld;
    QLineEdit* m_editOptimizeVal1;
    QLineEdit* m_editOptimizeVal2;
    QLineEdit* m_editOptimizeVal3;
    QLineEdit* m_editOptimizeVal4;
    QLineEdit* m_editSize;
    QLineEdit* m_editOffsetX;
    QLineEdit* m_editOffsetY;
    QLineEdit* m_editTestPicture;
    BuddySpin* m_spinMaxdistDrawn;
    BuddySpin* m_spinMaxdistBlanked;
    BuddySpin* m_spinPreBlankingOn;
    BuddySpin* m_spinPostBlankingOff;
    BuddySpin* m_spinPreBlankingOff;
    BuddySpin* m_spinPostBlankingOn;
    BuddySpin* m_spinToStartPoint;
    BuddySpin* m_spinPointRate;
    BuddySpin* m_spinWorld;
    BuddySpin* m_spinOptimizeVal1;
    BuddySpin* m_spinOptimizeVal2;
    BuddySpin* m_spinOptimizeVal3;
    BuddySpin* m_spinOptimizeVal4;
    BuddySpin* m_spinSize;
    BuddySpin* m_spinOffsetX;
    BuddySpin* m_spinOffsetY;
    QPushButton* m_btnInvertX;
    QPushButton* m_btnInvertY;
    QCheckBox* m_chkHiddenSurface;
    QCheckBox* m_chkSoftColorLabel; // labelled "SoftColor", holds the soft-blank switch
    QCheckBox* m_chkSoftBlankLabel; // labelled "SoftBlank", holds the soft-colour switch
    QCheckBox* m_chkDepthCue;
    QCheckBox* m_chkRGB;
    QCheckBox* m_chkOptimize;
    QCheckBox* m_chkShowTestPic;
    QPushButton* m_btnBrowse;
    QPushButton* m_btnDefault;
    QPushButton* m_btnClose;
    CornerRepeatCurve* m_pCurve;
};

// The open window, null while it is closed.
extern CScanningParameterDlg* g_pScanningParameterDlg;

// Opens the window on the document unless it is open already; returns the
// open window.
CScanningParameterDlg* OpenScanningParameterWindow(ScanningDocument* doc,
                                                   QWidget* parent = nullptr);
// Destroys the open window without its closing steps (nothing is stored or
// sent); used before the document goes away. Returns whether a window was open.
bool DestroyScanningParameterWindow();
// Closes the open window as its Close does (which takes what the user has
// typed into the field being edited, so that nothing typed is lost); used
// when the program ends and when stored window positions are reset. Returns
// whether a window was open.
bool CloseScanningParameterWindow();

// Repaints of windows that the application owns; empty functions do nothing.
struct ScanningParameterHooks {
    std::function<void()> repaintPreview;      // the preview window, when open, with erasing
    std::function<void()> repaintPaletteStrip; // the palette strip of the main window
};
ScanningParameterHooks& scanningParameterHooks();
