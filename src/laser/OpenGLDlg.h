#pragma once
// The modal "Monitor preview setting" dialog: edits the preview window's
// OpenGLSetting record in place (every change of a control is written into
// the record at once, so closing the dialog in any way keeps the changes),
// and loads and saves such records as OGL files.
//
// The preview window runs it through EditOpenGLSetting, the function the
// application puts into g_editOpenGLSetting.

#include <QDialog>
#include <QMap>

class BuddySpin;
class Ddx;
class QAction;
class QComboBox;
class QLineEdit;
class QMenuBar;
class QPushButton;
struct OpenGLSetting;

class OpenGLDlg : public QDialog {
public:
    enum { IDD = 343, IDR_MENU = 345 };
    // Commands of the dialog's "&File" menu.
    enum {
        ID_OGL_EXIT = 32970,
        ID_OGL_NEW = 32971,
        ID_OGL_OPEN = 32972,
        ID_OGL_SAVE_AS = 32974,
    };
    static constexpr double kMin = -10000.0;
    static constexpr double kMax = 10000.0;
    static constexpr int kChecks = 9;
    static constexpr int kEdits = 9;
    static constexpr int kLists = 6;

    // Takes the record's values; the record is not owned and must outlive
    // the dialog.
    explicit OpenGLDlg(OpenGLSetting* setting, QWidget* parent = nullptr);

    // Shows the values and runs the modal loop (through ParamDialog::run).
    int DoModal();
    // 1: the controls' values into the dialog, then the dialog's into the
    // record; 0: the record's values into the dialog, not shown.
    void TransferSettings(int save);
    // Controls into the dialog's values (true) or the values into the
    // controls (false). Never refuses: numbers are clamped.
    bool UpdateData(bool saveAndValidate = true);

    void OnControlChange();
    // An arrow of the spin beside an edit: delta < 0 is the upper arrow.
    void OnSpinDelta(int editId, int delta);
    void OnNewSettings();
    void OnOpen();
    void OnSaveAs();

    // Blend factors (OpenGL values) and the indexes of the two lists. A
    // factor no entry names shows as index 0; an index outside a list
    // stores GL_ZERO.
    static int SrcBlendToIndex(int factor);
    static int IndexToSrcBlend(int index);
    static int DstBlendToIndex(int factor);
    static int IndexToDstBlend(int index);

    // The controls by their ids (null for an unknown id).
    QPushButton* checkBox(int id) const { return m_checkById.value(id); }
    QLineEdit* edit(int id) const { return m_editById.value(id); }
    QComboBox* comboBox(int id) const { return m_comboById.value(id); }
    BuddySpin* spin(int id) const { return m_spinById.value(id); }
    QAction* menuAction(int id) const { return m_actionById.value(id); }

    OpenGLSetting* m_pSetting;
    double m_dSpinStep = 0.01;
    // One value per control, in the order of the dialog's control tables.
    int m_nCheck[kChecks] = {};
    double m_dEdit[kEdits] = {};
    int m_nList[kLists] = {};

protected:
    void accept() override;

private:
    void buildControls();
    void buildMenu();
    void DoDataExchange(Ddx& dx);
    QPushButton* makeCheck(int index);
    QLineEdit* makeEdit(int index);
    QComboBox* makeList(int index);
    QWidget* editWithSpin(int editId);

    QMenuBar* m_menuBar = nullptr;
    QPushButton* m_checks[kChecks] = {};
    QLineEdit* m_edits[kEdits] = {};
    BuddySpin* m_spins[kEdits] = {};
    QComboBox* m_lists[kLists] = {};
    QMap<int, QPushButton*> m_checkById;
    QMap<int, QLineEdit*> m_editById;
    QMap<int, QComboBox*> m_comboById;
    QMap<int, BuddySpin*> m_spinById;
    QMap<int, QAction*> m_actionById;
    // Set while values are being shown, so that the controls' change
    // signals do not take half-shown values back.
    bool m_bShowing = false;
};

// Runs the dialog modally on the record; the result is ignored.
void EditOpenGLSetting(OpenGLSetting& setting, QWidget* parent);
