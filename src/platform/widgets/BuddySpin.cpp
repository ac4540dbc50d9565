#include "platform/widgets/BuddySpin.h"

#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

BuddySpin::BuddySpin(QWidget* parent) : ArrowUpDown(parent)
{
    for (QToolButton* b : {upButton(), downButton()})
        b->setFixedSize(16, 11);
    onArrow = [this](int delta) { onPress(delta); };
}

void BuddySpin::setIntegerRange(int min, int max, bool wrap)
{
    m_bInteger = true;
    m_nMin = std::min(min, max);
    m_nMax = std::max(min, max);
    m_bWrap = wrap;
    m_nPos = std::clamp(m_nPos, m_nMin, m_nMax);
}

void BuddySpin::onPress(int delta)
{
    if (m_bInteger && buddy()) {
        bool ok = false;
        const qlonglong shown = buddy()->text().trimmed().toLongLong(&ok);
        if (ok)
            m_nPos = int(std::clamp<qlonglong>(shown, m_nMin, m_nMax));
        int next = m_nPos - delta; // the upper arrow counts up
        if (next > m_nMax)
            next = m_bWrap ? m_nMin : m_nMax;
        else if (next < m_nMin)
            next = m_bWrap ? m_nMax : m_nMin;
        m_nPos = next;
        buddy()->setText(QString::number(next));
        emit arrow(delta);
        emit integerChanged(next);
        return;
    }
    emit arrow(delta);
}
