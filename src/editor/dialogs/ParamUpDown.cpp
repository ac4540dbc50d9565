#include "editor/dialogs/ParamUpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

ParamUpDown::ParamUpDown(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (auto [button, arrow, delta] :
         {std::tuple{m_up, Qt::UpArrow, +1}, std::tuple{m_down, Qt::DownArrow, -1}}) {
        button->setArrowType(arrow);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, d = delta] { stepBy(d); });
    }
}

void ParamUpDown::setBuddy(QLineEdit* edit)
{
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = edit;
    if (m_buddy)
        m_buddy->installEventFilter(this);
}

void ParamUpDown::setRange(int min, int max)
{
    m_min = std::min(min, max);
    m_max = std::max(min, max);
    m_pos = std::clamp(m_pos, m_min, m_max);
}

void ParamUpDown::stepBy(int delta)
{
    if (m_buddy) {
        bool ok = false;
        const int v = m_buddy->text().trimmed().toInt(&ok);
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
    if (m_buddy)
        m_buddy->setText(QString::number(m_pos));
}

bool ParamUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
