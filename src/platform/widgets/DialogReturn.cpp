#include "platform/widgets/DialogReturn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

const char* const kName = "DialogReturn::Watch";

// How long after a dialog closed a window manager's own choice of the window
// to activate is still taken back, unless the user acts first. Generous: a
// loaded window manager answers late, and the user turning to another
// window with the mouse ends it at once.
constexpr qint64 kSettleMs = 2000;
constexpr int kRetryMs = 250;

// A dialog is modal: the window it came from waits for it.
bool isDialog(const QWidget* w)
{
    return w && w->isWindow() && w->isModal() && w->windowType() != Qt::Popup;
}

class Watch : public QObject {
public:
    explicit Watch(QObject* parent) : QObject(parent)
    {
        setObjectName(kName);
        // A request to activate a window can come to nothing (the window
        // manager still busy with the dialog that went, or no window active
        // at all for a moment on a loaded machine): it is made again until
        // the window is active or the return is over.
        m_retry.setSingleShot(true);
        m_retry.setInterval(kRetryMs);
        connect(&m_retry, &QTimer::timeout, this, [this] { activateAgain(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(watched); isDialog(w))
                opened(w);
            else if (w && w->isWindow() && w != m_returnTo && w->windowType() != Qt::Popup &&
                     w->windowType() != Qt::ToolTip)
                m_returnTo = nullptr; // the program turns to a window of its own
            break;
        case QEvent::Hide:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
                closed(w);
            break;
        case QEvent::WindowActivate:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
                activated(w);
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // The user acts: what is active now is the user's choice.
            if (event->spontaneous())
                m_returnTo = nullptr;
            break;
        default: break;
        }
        return false;
    }

private:
    struct Opener {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };

    // The window the user works in as the dialog opens: the active one, or
    // the one a dialog that has just closed is giving the keys back to (a
    // command may ask one question after another).
    QWidget* openerOf(const QWidget* dialog) const
    {
        if (returning())
            return m_returnTo;
        QWidget* active = QApplication::activeWindow();
        if (active && active != dialog && active->isVisible())
            return active;
        QWidget* parent = dialog->parentWidget();
        return parent ? parent->window() : nullptr;
    }

    void opened(QWidget* dialog)
    {
        QWidget* opener = openerOf(dialog);
        // A new dialog has the keys now; the return waits for it to close.
        m_returnTo = nullptr;
        if (!opener || opener == dialog)
            return;
        if (!m_openers.contains(dialog))
            connect(dialog, &QObject::destroyed, this,
                    [this](QObject* gone) { m_openers.remove(gone); });
        m_openers.insert(dialog, {opener, opener->focusWidget()});
    }

    void closed(QWidget* dialog)
    {
        const auto it = m_openers.find(dialog);
        if (it == m_openers.end())
            return;
        const Opener opener = *it;
        m_openers.erase(it);
        // Only a dialog the user was in gives the keys back: one closed while
        // the user works elsewhere leaves them there.
        const QWidget* active = QApplication::activeWindow();
        if (active && active != dialog)
            return;
        QWidget* window = opener.window;
        if (!window || !window->isVisible() || window->isMinimized())
            return;
        // The control that had the focus gets it back when the window is
        // active again, unless the window has moved its focus meanwhile.
        if (QWidget* focus = opener.focus;
            focus && !window->focusWidget() && focus->isVisible() && focus->isEnabled())
            focus->setFocus(Qt::ActiveWindowFocusReason);
        m_returnTo = window;
        m_since.start();
        window->activateWindow();
        m_retry.start();
    }

    void activateAgain()
    {
        if (!returning() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;
        QWidget* active = QApplication::activeWindow();
        if (active == m_returnTo)
            return;
        if (!active || owns(active, m_returnTo))
            m_returnTo->activateWindow();
        m_retry.start();
    }

    void activated(QWidget* w)
    {
        if (!returning() || w == m_returnTo)
            return;
        // The window that owns the opener turned active on its own: the
        // window manager chose it when the dialog went (it passes over tool
        // windows). The keys belong to the opener.
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
            !owns(w, m_returnTo))
            return;
        m_returnTo->activateWindow();
    }

    static bool owns(const QWidget* owner, const QWidget* window)
    {
        for (const QWidget* w = window->parentWidget(); w; w = w->parentWidget())
            if (w->window() == owner)
                return true;
        return false;
    }

    bool returning() const
    {
        return m_returnTo && m_returnTo->isVisible() && m_since.elapsed() < kSettleMs;
    }

    QHash<const QObject*, Opener> m_openers;
    QPointer<QWidget> m_returnTo;
    QElapsedTimer m_since;
    QTimer m_retry;
};

} // namespace

void DialogReturn::install()
{
    if (!qApp || qApp->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new Watch(qApp));
}
