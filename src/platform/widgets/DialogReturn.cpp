#include "platform/widgets/DialogReturn.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <utility>
#include <vector>

#include <xcb/xcb.h>

namespace {

const char* const kName = "DialogReturn::Watch";

// How long after a dialog closed a window manager's own choice of the window
// to activate is still taken back, unless the user acts first. Generous: a
// loaded window manager answers late, and the user turning to another
// window with the mouse ends it at once.
constexpr qint64 kSettleMs = 2000;
constexpr int kRetryMs = 250;

std::function<void(QWidget&)>& activationRequest()
{
    static std::function<void(QWidget&)> request;
    return request;
}

void requestActive(QWidget& window)
{
    if (const auto& request = activationRequest())
        request(window);
    else
        window.activateWindow();
}

// A dialog is modal: the window it came from waits for it.
bool isDialog(const QWidget* w)
{
    return w && w->isWindow() && w->isModal() && w->windowType() != Qt::Popup;
}

class Watch : public QObject, public QAbstractNativeEventFilter {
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
                endReturn(); // the program turns to a window of its own
            break;
        case QEvent::Hide:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
                closed(w);
            break;
        case QEvent::WindowActivate:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
                activated(w);
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return keyEvent(watched, static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            if (event->spontaneous())
                pressed(windowOf(watched));
            break;
        default: break;
        }
        return false;
    }

    // A key that the X server sent to a dialog's window just before the
    // dialog went (typed together with the key that closed it) is read only
    // once the window is gone, and the platform would drop it as addressed
    // to no window of the program. It is the opener's: it is readdressed to
    // the opener's window and held or delivered from there like any other.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (m_goneWindows.isEmpty() || eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const int type = event->response_type & ~0x80;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        // Press and release events share one layout.
        auto* key = static_cast<xcb_key_press_event_t*>(message);
        if (!m_goneWindows.contains(key->event))
            return false;
        if (!returning()) {
            m_goneWindows.clear();
            return false;
        }
        if (const WId opener = m_returnTo->internalWinId()) {
            key->event = xcb_window_t(opener);
            key->child = XCB_NONE;
        }
        return false;
    }

private:
    // A key typed while the opener is being given the keys back. One that
    // reaches another window of the program (the window manager activated
    // it first) is the opener's: held, and delivered once the opener is
    // active. Its shortcut check is answered there too, so that Ctrl+Z never
    // runs the other window's command. A key typed in the opener once it is
    // active is the user's own: the return is over.
    bool keyEvent(QObject* watched, QKeyEvent* event)
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false; // seen again at the window's focus widget
        const bool own = event->spontaneous();
        if (!returning()) {
            handOverHeld();
            if (own && event->type() == QEvent::KeyPress)
                m_returnTo = nullptr;
            return false;
        }
        QWidget* window = widget->window();
        if (window == m_returnTo) {
            if (!own)
                return false; // delivered by the watch itself
            // Keys held for the opener come first, in the order typed. A key
            // that reaches the opener before it is active (the X server sends
            // it to the window under the pointer while no window has the
            // focus) is typed ahead as well: the window manager has still to
            // choose a window, and the return must outlast its choice.
            if (QApplication::activeWindow() == m_returnTo) {
                deliverHeld();
                if (m_held.empty()) {
                    if (event->type() == QEvent::KeyPress)
                        m_returnTo = nullptr;
                    return false;
                }
            }
        } else if (!belongsToOpener(window) ||
                   (!own && event->type() != QEvent::ShortcutOverride)) {
            return false;
        }
        const int key = event->key();
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken: no shortcut of this window runs for the key.
            event->accept();
            return true;
        case QEvent::KeyPress:
            // The keys reaching another window show that the window manager
            // gave it the focus, even one that does not own the opener.
            if (m_held.empty() && keysAskForOpener())
                requestActive(*m_returnTo);
            m_heldKeys.insert(key);
            m_held.emplace_back(event->clone());
            break;
        default:
            // A release whose press went elsewhere (the key that closed the
            // dialog) is nothing to either window.
            if (m_heldKeys.contains(key)) {
                if (!event->isAutoRepeat())
                    m_heldKeys.remove(key);
                m_held.emplace_back(event->clone());
            }
            break;
        }
        if (QApplication::activeWindow() == m_returnTo)
            QTimer::singleShot(0, this, [this] { deliverHeld(); });
        return true;
    }

    // Another window of the program, as opposed to a menu or a dialog that
    // has the keys of its own.
    bool belongsToOpener(const QWidget* window) const
    {
        return window && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip &&
               !QApplication::activePopupWidget() && !QApplication::activeModalWidget();
    }

    // Sends the held keys to the opener's focus once it is active, as keys
    // typed there: a key press is checked for the opener's shortcuts first.
    void deliverHeld()
    {
        const QPointer<QWidget> opener = m_returnTo;
        if (m_held.empty() || !opener || QApplication::activeWindow() != opener)
            return;
        auto held = std::exchange(m_held, {});
        for (const auto& key : held) {
            if (!opener || QApplication::activeWindow() != opener)
                break; // a key of them closed or left the window
            QWidget* focus = QApplication::focusWidget();
            QWidget* target = focus && focus->window() == opener ? focus : opener.data();
            QApplication::sendEvent(target, key.get());
        }
    }

    // The return is over with keys still held (the window manager never
    // made the opener active, or the user pressed a mouse button first):
    // they go to the opener all the same, where the user typed them, rather
    // than being lost.
    void handOverHeld()
    {
        deliverAnyway(m_returnTo, std::exchange(m_held, {}));
        m_heldKeys.clear();
        m_goneWindows.clear();
    }

    static void deliverAnyway(const QPointer<QWidget>& opener,
                              const std::vector<std::unique_ptr<QKeyEvent>>& held)
    {
        for (const auto& key : held) {
            if (!opener || !opener->isVisible() || QApplication::activeModalWidget())
                break;
            QWidget* focus = opener->focusWidget();
            QApplication::sendEvent(focus ? focus : opener.data(), key.get());
        }
    }

    void endReturn()
    {
        m_returnTo = nullptr;
        m_held.clear();
        m_heldKeys.clear();
        m_goneWindows.clear();
    }

    // The user pressed a mouse button in a window of the program: that is
    // the user's choice, and the press does there what it does without a
    // return. The window manager may have made the window active just before
    // the press reached it, and the return asked for the opener then; a
    // request for the window pressed goes after that one, so that it stays
    // active. Keys held for the opener were typed before the press: they go
    // to the opener once the press is done.
    void pressed(QWidget* window)
    {
        if (returning() && window && window != m_returnTo && window->windowType() != Qt::Popup &&
            window->windowType() != Qt::ToolTip && !QApplication::activeModalWidget())
            requestActive(*window);
        if (!m_held.empty()) {
            auto held = std::make_shared<std::vector<std::unique_ptr<QKeyEvent>>>(
                std::exchange(m_held, {}));
            QTimer::singleShot(0, this, [opener = QPointer<QWidget>(m_returnTo), held] {
                deliverAnyway(opener, *held);
            });
        }
        endReturn();
    }

    // Keys held for the opener ask for it to be made active: the window
    // that has them (another tool window, say) may be one that the return
    // would otherwise leave as the window manager chose.
    bool keysAskForOpener() const { return QApplication::activeWindow() != m_returnTo; }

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
        endReturn();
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
        endReturn();
        m_returnTo = window;
        if (const WId id = dialog->internalWinId())
            m_goneWindows.insert(quint32(id));
        m_since.start();
        requestActive(*window);
        m_retry.start();
    }

    void activateAgain()
    {
        if (!returning()) {
            handOverHeld();
            return;
        }
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;
        QWidget* active = QApplication::activeWindow();
        if (active == m_returnTo) {
            deliverHeld();
            return;
        }
        if (!active || owns(active, m_returnTo) || (!m_held.empty() && keysAskForOpener()))
            requestActive(*m_returnTo);
        m_retry.start();
    }

    void activated(QWidget* w)
    {
        if (!returning())
            return;
        if (w == m_returnTo) {
            // Its focus is set after the activation: the held keys go there.
            QTimer::singleShot(0, this, [this] { deliverHeld(); });
            return;
        }
        // The window that owns the opener turned active on its own: the
        // window manager chose it when the dialog went (it passes over tool
        // windows). The keys belong to the opener.
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
            !owns(w, m_returnTo))
            return;
        requestActive(*m_returnTo);
    }

    // The window of the program that an event reaches: a mouse press reaches
    // the platform's window first, then the widget.
    static QWidget* windowOf(QObject* watched)
    {
        if (auto* widget = qobject_cast<QWidget*>(watched))
            return widget->window();
        if (auto* window = qobject_cast<QWindow*>(watched))
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == window)
                    return w;
        return nullptr;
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
        return m_returnTo && m_returnTo->isVisible() && m_since.isValid() &&
               m_since.elapsed() < kSettleMs;
    }

    QHash<const QObject*, Opener> m_openers;
    QPointer<QWidget> m_returnTo;
    // Keys typed ahead for the opener, and the keys whose presses are among
    // them (their releases follow them).
    std::vector<std::unique_ptr<QKeyEvent>> m_held;
    QSet<int> m_heldKeys;
    // The windows of the dialogs that gave the keys back to the opener.
    QSet<quint32> m_goneWindows;
    QElapsedTimer m_since;
    QTimer m_retry;
};

} // namespace

void DialogReturn::install()
{
    if (!qApp || qApp->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        return;
    auto* watch = new Watch(qApp);
    qApp->installEventFilter(watch);
    qApp->installNativeEventFilter(watch);
}

void DialogReturn::setActivationRequest(std::function<void(QWidget&)> request)
{
    activationRequest() = std::move(request);
}
