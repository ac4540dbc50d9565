#pragma once
// The modal "Edit True Color Balance" dialog on one true-colour entry: its
// name, the monitor colour (picked in the colour dialog) and the levels of
// the six laser channels. Every change is written into the entry and sent
// with all global settings to the engine at once, so Cancel keeps what was
// changed so far; it reaches the settings file when the Global Setting dialog
// is closed with OK.

#include <QDialog>
#include <QMap>
#include <QString>

class CGlobalSettingDlg;
class Ddx;
class QLineEdit;
struct TrueColorEntry;

class CTrueColorDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId {
        IdName = 1153,
        IdSelectColor = 1757,
        IdLevel0 = 1578, // edits 1578, 1580, ..., 1588; up-downs one above each
        IdOk = 1,
        IdCancel = 2,
    };

    // owner may be null (nothing is then sent to the engine).
    CTrueColorDlg(TrueColorEntry* entry, CGlobalSettingDlg* owner, QWidget* parent = nullptr);
    ~CTrueColorDlg() override;

    // Fills the controls and runs the dialog modally through ParamDialog::run.
    int DoModal();
    bool UpdateData(bool saveAndValidate = true);

    // Takes the controls, writes the levels and the name into the entry and
    // sends the settings to the engine.
    void ApplyToEntry();
    void OnSelectMonitorColor();

    QWidget* control(int id) const { return m_controls.value(id); }
    QLineEdit* levelEdit(int channel) const;

    void accept() override;
    // Cancel, Escape and the close box keep what was changed, also a level
    // typed into the field being edited.
    void reject() override;

    int m_nLevel[6];
    QString m_strName;

private:
    void OnInitDialog();
    void DoDataExchange(Ddx& dx);
    void onFieldChanged();
    // The levels and the name as taken into the entry, then sent with the
    // other settings.
    void writeEntry();

    TrueColorEntry* m_pEntry;
    CGlobalSettingDlg* m_pOwner;
    QMap<int, QWidget*> m_controls;
    int m_nQuiet = 0;
    bool m_bBusy = false;
};
