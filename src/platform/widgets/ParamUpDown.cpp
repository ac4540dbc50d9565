#include "platform/widgets/ParamUpDown.h"

#include <QLineEdit>

#include <algorithm>

ParamUpDown::ParamUpDown(QWidget* parent) : ArrowUpDown(parent)
{
    // The arrows report -1 for the upper one; the upper one counts up here.
    onArrow = [this](int delta) { stepBy(-delta); };
}

void ParamUpDown::setRange(int min, int max)
{
    m_min = std::min(min, max);
    m_max = std::max(min, max);
    m_pos = std::clamp(m_pos, m_min, m_max);
}

void ParamUpDown::stepBy(int delta)
{
    if (QLineEdit* edit = buddy()) {
        bool ok = false;
        const int v = edit->text().trimmed().toInt(&ok);
        if (ok && v >= m_min && v <= m_max)
            m_pos = v;
    }
    // Wider steps than 1 never happen; wrap round at either end.
    int next = m_pos + delta;
    if (next > m_max)
        next = m_min;
    else if (next < m_min)
        next = m_max;
    m_pos = next;
    if (QLineEdit* edit = buddy())
        edit->setText(QString::number(m_pos));
    if (onStepped)
        onStepped();
}
