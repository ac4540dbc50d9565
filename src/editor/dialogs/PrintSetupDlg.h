#pragma once
// "Print Setup": the printer, the paper and the orientation of the run's
// printer. The installed printers are listed, and printing to a PDF file is
// always offered. OK applies the choice to the printer; Cancel changes
// nothing.

#include <QDialog>

class QComboBox;
class QPrinter;
class QRadioButton;

class PrintSetupDlg : public QDialog {
    Q_OBJECT
public:
    PrintSetupDlg(QPrinter& printer, QWidget* parent = nullptr);

    void accept() override;

    QComboBox* PrinterBox() const { return m_printers; }
    QComboBox* PaperBox() const { return m_papers; }
    QRadioButton* PortraitButton() const { return m_portrait; }
    QRadioButton* LandscapeButton() const { return m_landscape; }

    // The entry of the printer list that prints to a PDF file.
    static QString PdfEntry();

private:
    // Fills the paper list with what the chosen printer takes.
    void FillPapers();

    QPrinter& m_printer;
    QComboBox* m_printers;
    QComboBox* m_papers;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
};
