#pragma once
// The tip of the day: one tip at a time from the text file "tips.txt" in the
// data folder, or else the one that comes with the program, remembering
// between runs where it stopped. Its texts are German, as the program's tips
// are.

#include <QDialog>
#include <QFile>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

class CTipDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTipDlg(QWidget* parent = nullptr);
    ~CTipDlg() override;

    // "&Schließen": stores the start-up choice, then closes.
    void accept() override;

    bool m_bStartup = true;
    QString m_strTip;

    // The tips file the dialog reads; empty when there is none.
    static QString TipsFile();

    QPushButton* NextButton() const { return m_next; }
    QCheckBox* StartupBox() const { return m_startup; }
    QLabel* TipLabel() const { return m_tip; }

private:
    void OnNextTip();
    // Reads lines until one is a tip, going round to the start at the end of
    // the file; false when the file holds no tip at all.
    bool ReadNextTip(QString& tip);

    QFile m_file;
    bool m_bOpen = false;
    bool m_bNoTips = false; // the file holds no tip line at all
    QCheckBox* m_startup;
    QLabel* m_tip;
    QPushButton* m_next;
};
