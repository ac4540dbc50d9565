#pragma once
// The About box: the program's icon, its name, the version it was built as
// and a line on what it is for.

#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 100, IdPicture = 1257 };

    explicit CAboutDlg(QWidget* parent = nullptr);

    // The version this program was built as ("0.9.0").
    static QString Version();

    QLabel* Picture() const { return m_pPicture; }
    QLabel* Text() const { return m_pText; }

private:
    QLabel* m_pPicture;
    QLabel* m_pText;
};
