#pragma once
// The script host: runs the editor's scripts in the script engine, gives
// them the document class of the automation interface (each CreateObject
// starts its own hidden instance) and shows their boxes and errors.

#include <QString>

#include <memory>

namespace vbs {
class ScriptError;
class ScriptObject;
} // namespace vbs

class CScriptSite {
public:
    CScriptSite();
    ~CScriptSite();
    CScriptSite(const CScriptSite&) = delete;
    CScriptSite& operator=(const CScriptSite&) = delete;

    // Runs the text to its end; an error stops it and is shown as a
    // "ScriptError" box. The first line of text is line 0.
    void RunScript(const QString& text);
    // Shows an error of the script with its position.
    void OnScriptError(const vbs::ScriptError& error);
    // The box text of an error, at most kMaxErrorText characters.
    static QString ErrorText(const vbs::ScriptError& error);
    static constexpr int kMaxErrorText = 255;

    // Creates an object of the class (case-insensitive), or null when the
    // class is unknown or its instance cannot be started.
    static std::shared_ptr<vbs::ScriptObject> CreateObject(const QString& progId);
    // The program started for "Vextor.Document" objects: this program unless
    // set (tests set the built program).
    static void SetAutomationProgram(const QString& path);

private:
    class Host;
    std::unique_ptr<Host> m_host;
};
