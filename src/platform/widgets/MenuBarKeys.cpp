#include "platform/widgets/MenuBarKeys.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

const char* const kName = "MenuBarKeys::Watch";

// Alt (with Shift or not) and a key that would type a character.
bool altCharacter(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers held = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    return held == Qt::AltModifier && !key.text().isEmpty() && key.text().at(0).isPrint();
}

class MenuKeyWatch : public QObject {
public:
    explicit MenuKeyWatch(QMenuBar* bar) : QObject(bar), m_bar(bar)
    {
        setObjectName(kName);
        bar->window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The override comes first, and a claimed one keeps the key from every
        // shortcut. The key press that follows goes to the menu just opened,
        // where the letter would choose an item, or to the control with the
        // focus, where it would be typed: either way it has done its work.
        if (event->type() == QEvent::KeyPress && m_pending) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool same = key->key() == m_pending && key->modifiers() == m_pendingModifiers &&
                              !key->isAutoRepeat();
            stopWaiting();
            return same;
        }
        if (event->type() != QEvent::ShortcutOverride || !m_bar || watched != m_bar->window())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QAction* entry = entryFor(*key);
        if (!entry) {
            // Alt and a letter that names no menu of the window is no text:
            // a shortcut of the window may still take it, an edit may not.
            if (altCharacter(*key) && m_bar->isVisible())
                waitFor(*key, QApplication::focusWidget());
            return false;
        }
        event->accept();
        if (QMenu* menu = entry->menu()) {
            waitFor(*key, menu);
            m_bar->setActiveAction(entry);
        } else {
            // The command has the key: its press must not also be typed, nor
            // reach a key of the window's own. The command runs once the
            // press is through: a command that runs a loop of its own (a
            // script, a dialog) would otherwise run before the menu bar has
            // seen the press, and the release of Alt meanwhile would put the
            // menu bar into keyboard mode, where it takes Escape and every
            // other key the user types next.
            waitFor(*key, QApplication::focusWidget());
            QMetaObject::invokeMethod(entry, &QAction::trigger, Qt::QueuedConnection);
        }
        return true;
    }

private:
    QAction* entryFor(const QKeyEvent& key) const
    {
        if (!m_bar || !m_bar->isVisible() || !m_bar->isEnabled() ||
            (key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
            return nullptr;
        const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key.key())));
        for (QAction* action : m_bar->actions())
            if (action->isVisible() && action->isEnabled() &&
                QKeySequence::mnemonic(action->text()) == pressed)
                return action;
        return nullptr;
    }

    // Swallows the press of the key that reaches the receiver next (or the
    // window, when nothing there takes it first).
    void waitFor(const QKeyEvent& key, QObject* receiver)
    {
        stopWaiting();
        m_pending = key.key();
        m_pendingModifiers = key.modifiers();
        if (receiver && receiver != m_bar->window()) {
            m_receiver = receiver;
            receiver->installEventFilter(this);
        }
    }
    void stopWaiting()
    {
        if (m_receiver)
            m_receiver->removeEventFilter(this);
        m_receiver = nullptr;
        m_pending = 0;
    }

    QPointer<QMenuBar> m_bar;
    // The key whose press is still to come, and where it goes.
    int m_pending = 0;
    Qt::KeyboardModifiers m_pendingModifiers;
    QPointer<QObject> m_receiver;
};

} // namespace

void MenuBarKeys::keepWithinWindow(QMenuBar* bar)
{
    if (bar && !bar->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        new MenuKeyWatch(bar);
}
