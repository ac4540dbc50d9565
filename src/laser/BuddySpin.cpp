/*
 * Stacks two arrow buttons that step a line edit, its buddy. Arrow clicks and the buddy's Up and
 * Down keys all lead to press. Without an integer range, press only emits arrow. With a range set
 * by setIntegerRange, press first re-reads the buddy's text, so a typed number becomes the
 * starting point. It then writes the next integer back into the buddy and emits integerChanged as
 * well.
 */
#include "laser/BuddySpin.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// No focus, so a click leaves the keyboard in the buddy; auto-repeat keeps emitting clicked while
// the button is held.
QToolButton* arrowButton(Qt::ArrowType type, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setArrowType(type);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(16, 11);
    return b;
}

} // namespace

BuddySpin::BuddySpin(QWidget* parent)
    : QWidget(parent), m_pUp(arrowButton(Qt::UpArrow, this)),
      m_pDown(arrowButton(Qt::DownArrow, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pUp);
    layout->addWidget(m_pDown);
    setFocusPolicy(Qt::NoFocus);
    connect(m_pUp, &QToolButton::clicked, this, &BuddySpin::stepUp);
    connect(m_pDown, &QToolButton::clicked, this, &BuddySpin::stepDown);
}

void BuddySpin::setBuddy(QLineEdit* buddy)
{
    // The old buddy loses the filter, so its keys stop stepping this spin.
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = buddy;
    if (m_pBuddy)
        m_pBuddy->installEventFilter(this);
}

void BuddySpin::setIntegerRange(int min, int max, bool wrap)
{
    m_bInteger = true;
    // Bounds given in either order give the same range, e.g. (9, 0) becomes 0..9.
    m_nMin = std::min(min, max);
    m_nMax = std::max(min, max);
    m_bWrap = wrap;
    m_nPos = std::clamp(m_nPos, m_nMin, m_nMax);
}

bool BuddySpin::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down are consumed (true), so the line edit never handles them itself.
    if (watched == m_pBuddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            press(key == Qt::Key_Up ? -1 : +1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BuddySpin::press(int delta)
{
    if (m_bInteger && m_pBuddy) {
        bool ok = false;
        // Unparsable text keeps the last position; a typed number outside the range is held to it,
        // e.g. 42 in 0..9 becomes 9.
        const qlonglong shown = m_pBuddy->text().trimmed().toLongLong(&ok);
        if (ok)
            m_nPos = int(std::clamp<qlonglong>(shown, m_nMin, m_nMax));
        // With 0..9 and the position at 9, Up gives 10: that wraps to 0, or stays at 9 without
        // wrap.
        int next = m_nPos - delta; // the upper arrow counts up
        if (next > m_nMax)
            next = m_bWrap ? m_nMin : m_nMax;
        else if (next < m_nMin)
            next = m_bWrap ? m_nMax : m_nMin;
        m_nPos = next;
        m_pBuddy->setText(QString::number(next));
        emit arrow(delta);
        emit integerChanged(next);
        return;
    }
    // Without a range or a buddy, only the direction is passed on.
    emit arrow(delta);
}
