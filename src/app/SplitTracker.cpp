#include "app/SplitTracker.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>

SplitTracker::SplitTracker(QSplitter* outer, std::array<QSplitter*, 2> rows)
    : QWidget(outer->parentWidget()), m_outer(outer), m_rows(rows)
{
    // A sibling of the panes, not a child of the splitter: a splitter takes
    // every child widget in as a pane of its own.
    setObjectName(QStringLiteral("SplitTracker"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::SizeAllCursor);
    hide();
}

QPoint SplitTracker::Crossing() const
{
    const int half = m_outer->handleWidth() / 2;
    return {m_rows[0]->sizes().value(0) + half, m_outer->sizes().value(0) + half};
}

void SplitTracker::Start()
{
    if (IsTracking())
        return;
    m_savedRows = m_outer->sizes();
    m_savedColumns = m_rows[0]->sizes();
    setGeometry(m_outer->geometry());
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    grabMouse();
    grabKeyboard();
    QCursor::setPos(mapToGlobal(Crossing()));
}

void SplitTracker::MoveTo(QPoint p)
{
    const int handle = m_outer->handleWidth();
    const int height = m_outer->height() - handle;
    const int top = std::clamp(p.y() - handle / 2, 0, height);
    m_outer->setSizes({top, height - top});
    for (QSplitter* row : m_rows) {
        const int width = row->width() - row->handleWidth();
        const int left = std::clamp(p.x() - row->handleWidth() / 2, 0, width);
        row->setSizes({left, width - left});
    }
    update();
}

void SplitTracker::Stop(bool keep)
{
    if (!keep) {
        m_outer->setSizes(m_savedRows);
        for (QSplitter* row : m_rows)
            row->setSizes(m_savedColumns);
    }
    releaseKeyboard();
    releaseMouse();
    hide();
}

void SplitTracker::mouseMoveEvent(QMouseEvent* event)
{
    MoveTo(event->position().toPoint());
}

void SplitTracker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        MoveTo(event->position().toPoint());
        Stop(true);
    } else {
        Stop(false);
    }
}

void SplitTracker::keyPressEvent(QKeyEvent* event)
{
    const int step = event->modifiers() & Qt::ControlModifier ? 1 : 16;
    QPoint delta;
    switch (event->key()) {
    case Qt::Key_Escape: Stop(false); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: Stop(true); return;
    case Qt::Key_Left: delta = {-step, 0}; break;
    case Qt::Key_Right: delta = {step, 0}; break;
    case Qt::Key_Up: delta = {0, -step}; break;
    case Qt::Key_Down: delta = {0, step}; break;
    default: return;
    }
    MoveTo(Crossing() + delta);
    QCursor::setPos(mapToGlobal(Crossing()));
}

void SplitTracker::paintEvent(QPaintEvent*)
{
    // The cover is transparent; dashed lines mark the dividers being moved.
    QPainter p(this);
    p.setPen(QPen(QColor(255, 255, 255, 160), 2, Qt::DashLine));
    const QPoint c = Crossing();
    p.drawLine(c.x(), 0, c.x(), height());
    p.drawLine(0, c.y(), width(), c.y());
}
