#pragma once
// The up-down control of the parameter dialogs: two arrows beside a buddy
// edit that step the edit's integer by one within the control's range and
// wrap round at the ends. The Up and Down keys inside the edit do the same.
// The step starts from the edit's number when it lies in the range, else from
// the control's last position. The control never takes the focus.

#include <QWidget>

class QLineEdit;
class QToolButton;

class ParamUpDown : public QWidget {
public:
    explicit ParamUpDown(QWidget* parent = nullptr);

    void setBuddy(QLineEdit* edit);
    QLineEdit* buddy() const { return m_buddy; }
    void setRange(int min, int max);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }

    // One press of the up (+1) or down (-1) arrow.
    void stepBy(int delta);
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_buddy = nullptr;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
};
