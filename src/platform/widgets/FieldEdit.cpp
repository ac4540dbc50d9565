#include "platform/widgets/FieldEdit.h"

#include "platform/Ddx.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// Set between the Enter key's returnPressed and the editingFinished after it.
const char* const kEnterPressed = "fieldEditEnterPressed";
const char* const kEntryWatch = "FieldEdit::EntryWatch";
const char* const kTakeAction = "FieldEdit::TakeAction";

// The taking action of a field, a child of the field.
class TakeAction : public QObject {
public:
    TakeAction(QLineEdit* edit, QObject* context, std::function<void()> action)
        : QObject(edit), m_context(context), m_action(std::move(action))
    {
        setObjectName(kTakeAction);
    }

    void run() const
    {
        if (m_context)
            m_action();
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_action;
};

TakeAction* takeActionOf(const QLineEdit* edit)
{
    return edit->findChild<TakeAction*>(QLatin1String(kTakeAction), Qt::FindDirectChildrenOnly);
}

// Qt selects a field's text when Tab or a shortcut enters it, but a click
// places the cursor where it lands, and a window that opens gives its first
// field the focus with the cursor at the end. The watch remembers a click
// that gave the focus and selects the text when that click's button is
// released, unless the press and a drag have selected part of it; and it
// selects the text when the window's activation gives the field the focus,
// unless that only gives back the focus the field had when the user turned
// to another window (the cursor is then where the user left it).
class EntryWatch : public QObject {
public:
    explicit EntryWatch(QLineEdit* edit) : QObject(edit)
    {
        setObjectName(kEntryWatch);
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* edit = static_cast<QLineEdit*>(watched);
        switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            m_bClicked = reason == Qt::MouseFocusReason;
            if (reason == Qt::ActiveWindowFocusReason && !m_bLeftWithWindow)
                edit->selectAll();
            m_bLeftWithWindow = false;
            break;
        }
        case QEvent::FocusOut:
            m_bClicked = false;
            m_bLeftWithWindow =
                static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
            break;
        case QEvent::MouseButtonRelease:
            if (m_bClicked && !edit->hasSelectedText())
                edit->selectAll();
            m_bClicked = false;
            break;
        default: break;
        }
        return false;
    }

private:
    bool m_bClicked = false;
    // The field lost the focus because its window did.
    bool m_bLeftWithWindow = false;
};

} // namespace

void FieldEdit::onEditEnded(QLineEdit* edit, QObject* context, std::function<void()> action,
                            Enter enter)
{
    setTakeAction(edit, context, action);
    if (enter == Enter::PressesOk)
        QObject::connect(edit, &QLineEdit::returnPressed, context,
                         [edit] { edit->setProperty(kEnterPressed, true); });
    QObject::connect(edit, &QLineEdit::editingFinished, context,
                     [edit, enter, action = std::move(action)] {
                         if (enter == Enter::PressesOk && edit->property(kEnterPressed).toBool()) {
                             // The default button reads the field next.
                             edit->setProperty(kEnterPressed, false);
                             return;
                         }
                         if (!edit->isModified() || endsUnread(edit))
                             return;
                         edit->setModified(false);
                         action();
                     });
}

void FieldEdit::setTakeAction(QLineEdit* edit, QObject* context, std::function<void()> action)
{
    delete takeActionOf(edit);
    new TakeAction(edit, context, std::move(action));
}

void FieldEdit::takeTyped(QWidget* window)
{
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        const TakeAction* take = takeActionOf(edit);
        if (!take || !edit->isModified() || !Ddx::accepts(edit))
            continue;
        edit->setModified(false);
        const Ddx::SilentRefusals silently;
        take->run();
    }
}

void FieldEdit::enter(QLineEdit* edit)
{
    if (!edit)
        return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void FieldEdit::selectOnEntry(QLineEdit* edit)
{
    if (edit && !edit->findChild<QObject*>(QLatin1String(kEntryWatch), Qt::FindDirectChildrenOnly))
        new EntryWatch(edit);
}

void FieldEdit::selectOnEntry(QWidget* window)
{
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        selectOnEntry(edit);
}

void FieldEdit::markRead(std::initializer_list<QLineEdit*> edits)
{
    for (QLineEdit* edit : edits)
        if (edit)
            edit->setModified(false);
}

bool FieldEdit::endsUnread(const QLineEdit* edit)
{
    return QApplication::activePopupWidget() || edit->window()->isHidden();
}

void FieldEdit::closesWithoutReading(QAbstractButton* button)
{
    // Tab still reaches it, and leaving a field with Tab reads the field.
    button->setFocusPolicy(Qt::TabFocus);
}
