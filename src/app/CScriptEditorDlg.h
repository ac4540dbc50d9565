#pragma once
// The script editor: a small modeless window in which scripts are written,
// loaded, saved and run. Each window deletes itself when it is closed.

#include <QDialog>
#include <QString>

class QMenuBar;
class QPlainTextEdit;

class CScriptEditorDlg : public QDialog {
public:
    // Creates and shows the window, owned by the given window (the main
    // window), above which it stays.
    explicit CScriptEditorDlg(QWidget* owner = nullptr);
    ~CScriptEditorDlg() override;

    void OnFileNew();
    void OnOpen();
    void OnSave();
    void OnRun();
    // Enter in the edit is a line break, never the window's OK.
    void OnOK() {}
    void OnCancel();

    // The script text ("\r\n" between lines) and the data exchange with the
    // edit: to the edit (false) or from it (true).
    QString m_strScript;
    void DoDataExchange(bool saveAndValidate);

    QPlainTextEdit* edit() const { return m_edit; }
    QMenuBar* menuBar() const { return m_menu; }

    // The text as an SCR file holds it, and back: Windows-1252, "\r\n"
    // between lines, one zero byte at the end; reading stops at the first
    // zero byte.
    static QByteArray ToScrFile(const QString& script);
    static QString FromScrFile(const QByteArray& bytes);
    // The text a run hands to the engine: the document object `Pic` made
    // first and released last.
    static QString RunText(const QString& script);

protected:
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

private:
    QPlainTextEdit* m_edit;
    QMenuBar* m_menu;
};
