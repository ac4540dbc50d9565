#pragma once
// Up and down arrows beside an edit that only report which arrow was pressed:
// -1 for the upper arrow and +1 for the lower one, the order of an up-down
// control without a range of its own. The Up and Down keys inside the buddy
// edit do the same. The arrows never change the edit: the window decides what
// a step means (the coordinate edits step by a fraction). The control never
// takes the focus.

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

class ArrowUpDown : public QWidget {
public:
    explicit ArrowUpDown(QWidget* parent = nullptr);

    void setBuddy(QLineEdit* edit);
    QLineEdit* buddy() const { return m_buddy; }

    // One press: -1 upper arrow, +1 lower arrow.
    void press(int delta);
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

    // Called with the delta of every press.
    std::function<void(int delta)> onArrow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_buddy = nullptr;
    QToolButton* m_up;
    QToolButton* m_down;
};
