#pragma once
// Command routing in the framework's manner: each command has a numeric id;
// a window's router offers a command to the active view, the document, the
// frame and the application in turn, and the first target with an entry for
// the id handles it. State handlers decide whether a command is enabled and
// checked; a command that no target handles shows disabled.

#include <QString>

#include <functional>
#include <map>

// The state of one command's user-interface items, as a state handler sets it.
class CCmdUI {
public:
    explicit CCmdUI(int id) : m_nID(id) {}
    void Enable(bool on = true) { m_bEnabled = on; }
    void SetCheck(int check = 1) { m_nCheck = check; }
    void SetText(const QString& text) { m_strText = text, m_bTextSet = true; }

    int m_nID;
    bool m_bEnabled = true;
    int m_nCheck = -1; // -1: the handler did not set a check state
    QString m_strText;
    bool m_bTextSet = false;
};

class CmdTarget {
public:
    virtual ~CmdTarget() = default;

    // Runs the command handler of id; false when this target has none.
    bool OnCmdMsg(int id);
    // Fills the state of id; false when this target has neither a command
    // nor a state handler for it. A command without a state handler is enabled.
    bool OnUpdateCmdUI(CCmdUI& ui);
    bool HandlesCommand(int id) const;

protected:
    void OnCommand(int id, std::function<void()> handler);
    void OnCommandRange(int first, int last, std::function<void(int)> handler);
    void OnUpdateUI(int id, std::function<void(CCmdUI&)> handler);
    void OnUpdateUIRange(int first, int last, std::function<void(CCmdUI&)> handler);

private:
    std::map<int, std::function<void(int)>> m_commands;
    std::map<int, std::function<void(CCmdUI&)>> m_updates;
};
