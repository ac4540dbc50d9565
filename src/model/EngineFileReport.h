#pragma once
// Tells the user what the engine said about the files it just read or wrote:
// the reason when an operation failed, or what was left out when it read or
// wrote only part of a file (an ILDA import that stopped early, a frame too
// large for a picture file). Nothing is shown after complete successes.

#include <QString>
#include <QStringList>

class QWidget;

// The engine's account of its last file operation; empty after a complete
// success.
QString EngineFileMessage();

// Gathers the outcomes of a run of engine file calls and shows them in one
// message, so that a command over many files or frames asks for one OK.
class EngineFileReports {
public:
    // Records the call just made (its result and the path it was given);
    // returns ok.
    bool add(bool ok, const QString& path);
    // Records a note of the command itself.
    void note(const QString& text);
    bool empty() const { return m_lines.isEmpty(); }
    // Shows what was recorded, if anything: an error when a call failed,
    // else a warning.
    void show(QWidget* parent = nullptr) const;

private:
    QStringList m_lines;
    bool m_failed = false;
};

// One call: records and shows it at once. Returns ok.
bool ReportEngineFileResult(bool ok, const QString& path, QWidget* parent = nullptr);
