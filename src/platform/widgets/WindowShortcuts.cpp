#include "platform/widgets/WindowShortcuts.h"

#include "platform/widgets/DialogReturn.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QMenu>
#include <QShortcut>
#include <QToolBar>
#include <QWidget>
#include <QWindow>

namespace {

const char* const kName = "WindowShortcuts::Rule";

// The window the user works in: the active one, or the window that a
// floating bar belongs to.
QWidget* workingWindow()
{
    QWidget* active = QApplication::activeWindow();
    // Qt falls back on the window that has the keyboard, as here.
    if (!active)
        if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus->isActive())
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == focus)
                    active = w;
    while (active && active->parentWidget() &&
           (qobject_cast<QDockWidget*>(active) || qobject_cast<QToolBar*>(active)))
        active = active->parentWidget()->window();
    return active;
}

bool inWorkingWindow(const QWidget* widget)
{
    return widget && widget->window() == workingWindow();
}

// Whether an action shows in the working window: on one of its widgets, or
// in a menu reached from there.
bool shownHere(const QAction* action)
{
    for (QObject* o : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(o)) {
            if (shownHere(menu->menuAction()))
                return true;
        } else if (inWorkingWindow(qobject_cast<QWidget*>(o))) {
            return true;
        }
    }
    return false;
}

class Rule : public QObject {
public:
    explicit Rule(QObject* parent) : QObject(parent) { setObjectName(kName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An open menu takes the keys of its own; Qt decides there.
        if (event->type() != QEvent::Shortcut || QApplication::activePopupWidget())
            return false;
        return !actsHere(watched);
    }

private:
    // Whether a shortcut that Qt found for the key may run.
    static bool actsHere(QObject* owner)
    {
        if (auto* shortcut = qobject_cast<QShortcut*>(owner))
            return shortcut->context() != Qt::WindowShortcut ||
                   inWorkingWindow(qobject_cast<QWidget*>(shortcut->parent()));
        if (auto* action = qobject_cast<QAction*>(owner))
            return action->shortcutContext() != Qt::WindowShortcut || shownHere(action);
        // A widget's own key (a menu bar's Alt and letter, a button's
        // mnemonic) is of window scope.
        if (auto* widget = qobject_cast<QWidget*>(owner))
            return inWorkingWindow(widget);
        return true;
    }
};

} // namespace

void WindowShortcuts::keepToOwnWindow()
{
    if (!qApp || qApp->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new Rule(qApp));
    // The keys must also come back to the window when a dialog of it closes.
    DialogReturn::install();
}
