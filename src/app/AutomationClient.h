#pragma once
// The client of the document's automation interface: starts a hidden
// instance of the program ("-Automation") as a child process and calls it
// over the child's standard input and output, one JSON-RPC 2.0 message per
// line. One client is one object: its own child, its own document. The child
// ends when the client goes away and closes its input.

#include <QJsonArray>
#include <QJsonValue>
#include <QProcess>
#include <QString>

#include <stdexcept>

// A call that failed: an error answer of the server (code and message) or a
// lost child (code kLost).
class AutomationError : public std::runtime_error {
public:
    AutomationError(int code, const QString& message);
    int code() const { return m_code; }
    const QString& message() const { return m_message; }

    static constexpr int kLost = -1;

private:
    int m_code;
    QString m_message;
};

class AutomationClient {
public:
    // Starts the program at path, or this program when path is empty; throws
    // AutomationError when it cannot be started.
    explicit AutomationClient(const QString& program = {});
    ~AutomationClient();
    AutomationClient(const AutomationClient&) = delete;
    AutomationClient& operator=(const AutomationClient&) = delete;

    // Calls a member and waits for its answer; throws AutomationError.
    QJsonValue call(const QString& method, const QJsonArray& params = {});

private:
    QProcess m_process;
    QByteArray m_pending;
    int m_nextId = 1;
};
