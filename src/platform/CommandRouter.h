#pragma once
// One window's command table: a QAction per command id, routed through the
// window's chain of command targets. States are refreshed before a menu shows
// and on a short idle timer.

#include "platform/CmdTarget.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;

class CommandRouter : public QObject {
    Q_OBJECT
public:
    using Chain = std::function<std::vector<CmdTarget*>()>;

    explicit CommandRouter(QObject* parent = nullptr);

    // The targets in routing order (active view, document, frame, application).
    void setChain(Chain chain) { m_chain = std::move(chain); }

    // Runs the command; false when no target handles it (or it is disabled).
    bool execute(int id);
    // The state the first target with an entry gives; disabled when none has one.
    CCmdUI state(int id) const;

    // The action of an id, created on first use with the given text.
    QAction* action(int id, const QString& text = {});
    QAction* findAction(int id) const;
    // Refreshes enabled and check states of all actions (or those of a menu).
    void refresh();
    void refresh(QMenu* menu);
    // Refreshes every menu before it shows.
    void watch(QMenu* menu);
    void startIdleRefresh(int intervalMs = 250);

private:
    void apply(int id, QAction* action) const;

    Chain m_chain;
    std::map<int, QAction*> m_actions;
    QTimer m_idle;
};
