/*
 * Creates one QAction per command id on first request, stores the id in its data and routes its
 * trigger through execute. state() asks the chain's targets in order, and apply copies the answer
 * onto an action. States are refreshed by the idle timer, when a watched menu is about to show, or
 * by a direct call. Until setChain is called, every command is disabled and execute runs nothing.
 */
#include "platform/CommandRouter.h"

#include <QAction>
#include <QMenu>

CommandRouter::CommandRouter(QObject* parent) : QObject(parent)
{
    connect(&m_idle, &QTimer::timeout, this, [this] { refresh(); });
}

bool CommandRouter::execute(int id)
{
    if (!m_chain)
        return false;
    // A disabled command is not run even when a target has a handler for it, so a trigger that
    // arrives before the next refresh still obeys the current state.
    const CCmdUI ui = state(id);
    if (!ui.m_bEnabled)
        return false;
    for (CmdTarget* target : m_chain())
        if (target && target->OnCmdMsg(id))
            return true;
    return false;
}

CCmdUI CommandRouter::state(int id) const
{
    CCmdUI ui(id);
    if (m_chain) {
        for (CmdTarget* target : m_chain())
            if (target && target->OnUpdateCmdUI(ui))
                return ui;
    }
    ui.Enable(false);
    return ui;
}

QAction* CommandRouter::action(int id, const QString& text)
{
    auto it = m_actions.find(id);
    if (it != m_actions.end()) {
        if (!text.isEmpty() && it->second->text().isEmpty())
            it->second->setText(text);
        return it->second;
    }
    auto* a = new QAction(text, this);
    a->setData(id);
    connect(a, &QAction::triggered, this, [this, id] { execute(id); });
    m_actions.emplace(id, a);
    apply(id, a);
    return a;
}

QAction* CommandRouter::findAction(int id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CommandRouter::apply(int id, QAction* a) const
{
    const CCmdUI ui = state(id);
    a->setEnabled(ui.m_bEnabled);
    if (ui.m_nCheck >= 0) {
        a->setCheckable(true);
        a->setChecked(ui.m_nCheck != 0);
    } else if (a->isCheckable()) {
        a->setChecked(false);
    }
    if (ui.m_bTextSet)
        a->setText(ui.m_strText);
}

void CommandRouter::refresh()
{
    for (const auto& [id, a] : m_actions)
        apply(id, a);
}

void CommandRouter::refresh(QMenu* menu)
{
    for (QAction* a : menu->actions()) {
        bool ok = false;
        const int id = a->data().toInt(&ok);
        // Actions whose data holds no non-zero integer are left alone, since they were not made by
        // action().
        if (ok && id)
            apply(id, a);
    }
}

void CommandRouter::watch(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { refresh(menu); });
}

void CommandRouter::startIdleRefresh(int intervalMs)
{
    m_idle.start(intervalMs);
}
