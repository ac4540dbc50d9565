#pragma once
// The script host: runs the editor's scripts in the script engine, gives
// them the document class of the automation interface (each CreateObject
// starts its own hidden instance) and shows their boxes and errors.
//
// A script runs on the user-interface thread, where its document objects
// live; every few steps it lets the windows process their events, so that
// the editor repaints and its Stop command can end the script.

#include "vbscript/Bridge.h"

#include <QString>

#include <memory>

namespace vbs {
class Interpreter;
class ScriptError;
} // namespace vbs

class CScriptSite {
public:
    CScriptSite();
    ~CScriptSite();
    CScriptSite(const CScriptSite&) = delete;
    CScriptSite& operator=(const CScriptSite&) = delete;

    // Runs the script text to its end with the document object `Pic`
    // already made, and releases `Pic` after it. An error stops it and is
    // shown as a "ScriptError" box; its line numbers count the text's lines
    // from 1.
    void RunScript(const QString& text);
    // Asks the running script to stop at its next step; it then ends with a
    // message saying so.
    void Stop();
    bool IsRunning() const { return m_running; }

    // Shows an error of the script with its position.
    void OnScriptError(const vbs::ScriptError& error);
    // The box text of an error, at most kMaxErrorText characters.
    static QString ErrorText(const vbs::ScriptError& error);
    static constexpr int kMaxErrorText = 255;
    // The text shown when the user stopped a script.
    static QString StoppedText(const vbs::ScriptError& error);

    // Creates an object of the class (case-insensitive), or null when the
    // class is unknown or its instance cannot be started.
    static vbs::Ref<vbs::ScriptObject> CreateObject(const QString& progId);
    // The program started for "Vextor.Document" objects: this program unless
    // set (tests set the built program).
    static void SetAutomationProgram(const QString& path);
    // The document objects alive now: each one is a hidden instance.
    static int OpenDocuments();
    // How long a running script keeps the windows waiting at most, in
    // milliseconds.
    static constexpr int kEventInterval = 40;

private:
    class Host;
    std::unique_ptr<Host> m_host;
    vbs::Interpreter* m_engine = nullptr; // while a script runs
    bool m_running = false;
};
