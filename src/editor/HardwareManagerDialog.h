#pragma once
// The engine's hardware manager, as a small window of ours: there is no laser
// hardware, so it shows the scanner whose output goes to the null device and
// reports its closing to the engine, which ends a running test picture.

#include <QDialog>

class HardwareManagerDialog : public QDialog {
    Q_OBJECT
public:
    explicit HardwareManagerDialog(int scanner, QWidget* parent = nullptr);
    int scanner() const { return m_scanner; }

protected:
    void done(int result) override;

private:
    int m_scanner;
};

// Lets the engine open the window when it is asked for the hardware manager.
void installHardwareManager(QWidget* parent);
