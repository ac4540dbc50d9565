/*
 * Each target keeps two tables keyed by command id, one of command handlers and one of state
 * handlers, filled through the protected registration calls; a router reads state through
 * OnUpdateCmdUI and runs commands through OnCmdMsg, and registering an id again replaces its
 * earlier handler.
 */
#include "platform/CmdTarget.h"

bool CmdTarget::OnCmdMsg(int id)
{
    const auto it = m_commands.find(id);
    if (it == m_commands.end())
        return false;
    it->second(id);
    return true;
}

bool CmdTarget::OnUpdateCmdUI(CCmdUI& ui)
{
    const auto update = m_updates.find(ui.m_nID);
    if (update != m_updates.end()) {
        update->second(ui);
        return true;
    }
    // A command with no state handler is shown enabled and leaves the check state unset, so the
    // action keeps no tick.
    if (m_commands.count(ui.m_nID)) {
        ui.Enable(true);
        return true;
    }
    return false;
}

bool CmdTarget::HandlesCommand(int id) const
{
    return m_commands.count(id) || m_updates.count(id);
}

void CmdTarget::OnCommand(int id, std::function<void()> handler)
{
    // The handler takes no id, so it is wrapped to fit the table's one-argument form and ignore
    // the id.
    m_commands[id] = [h = std::move(handler)](int) { h(); };
}

void CmdTarget::OnCommandRange(int first, int last, std::function<void(int)> handler)
{
    for (int id = first; id <= last; ++id)
        m_commands[id] = handler;
}

void CmdTarget::OnUpdateUI(int id, std::function<void(CCmdUI&)> handler)
{
    m_updates[id] = std::move(handler);
}

void CmdTarget::OnUpdateUIRange(int first, int last, std::function<void(CCmdUI&)> handler)
{
    for (int id = first; id <= last; ++id)
        m_updates[id] = handler;
}
