#pragma once
// A pair of up and down arrows attached to an edit field, its buddy. Each
// arrow press (and the Up and Down keys inside the buddy) sends `arrow` with
// -1 for the upper arrow and +1 for the lower one. A spin with an integer
// range also sets the buddy's number itself: it starts from the number the
// buddy shows (held to the range; the last position when the buddy holds no
// number), steps by one, wraps round at the ends or stops there, writes the
// new number into the buddy and sends `integerChanged`. The spin does not
// take the focus, so editing in other fields is not interrupted.

#include "platform/widgets/ArrowUpDown.h"

class BuddySpin : public ArrowUpDown {
    Q_OBJECT
public:
    explicit BuddySpin(QWidget* parent = nullptr);

    // Makes the spin set its buddy's integer within min..max.
    void setIntegerRange(int min, int max, bool wrap = true);
    bool hasIntegerRange() const { return m_bInteger; }
    int minimum() const { return m_nMin; }
    int maximum() const { return m_nMax; }
    bool wraps() const { return m_bWrap; }

public slots:
    void stepUp() { press(-1); }
    void stepDown() { press(+1); }

signals:
    void arrow(int delta);
    void integerChanged(int value);

private:
    void onPress(int delta);

    bool m_bInteger = false;
    bool m_bWrap = true;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nPos = 0;
};
