#pragma once
// The up-down control of the parameter dialogs: two arrows beside a buddy
// edit that step the edit's integer by one within the control's range and
// wrap round at the ends. The Up and Down keys inside the edit do the same.
// The step starts from the edit's number when it lies in the range, else from
// the control's last position. The control never takes the focus.

#include "platform/widgets/ArrowUpDown.h"

class ParamUpDown : public ArrowUpDown {
public:
    explicit ParamUpDown(QWidget* parent = nullptr);

    void setRange(int min, int max);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }

    // One press of the up (+1) or down (-1) arrow.
    void stepBy(int delta);

    // Called after each step has written the buddy: a step ends the editing
    // of the buddy, which is then read.
    std::function<void()> onStepped;

private:
    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
};
