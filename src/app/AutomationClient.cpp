#include "app/AutomationClient.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

AutomationError::AutomationError(int code, const QString& message)
    : std::runtime_error(message.toStdString()), m_code(code), m_message(message)
{
}

AutomationClient::AutomationClient(const QString& program)
{
    m_process.setProgram(program.isEmpty() ? QCoreApplication::applicationFilePath() : program);
    m_process.setArguments({QStringLiteral("-Automation")});
    // The child's diagnostics go where ours go; its output is the channel.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QIODevice::ReadWrite);
    if (!m_process.waitForStarted(30000))
        throw AutomationError(
            AutomationError::kLost,
            QStringLiteral("Cannot start the automation server: %1").arg(m_process.errorString()));
}

AutomationClient::~AutomationClient()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QJsonValue AutomationClient::call(const QString& method, const QJsonArray& params)
{
    const int id = m_nextId++;
    const QJsonObject request{
        {"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}};
    const QByteArray line = QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
    if (m_process.state() != QProcess::Running || m_process.write(line) != line.size())
        throw AutomationError(AutomationError::kLost,
                              QStringLiteral("The automation server has ended"));
    m_process.waitForBytesWritten(-1);

    for (;;) {
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray answerLine = m_pending.left(end);
            m_pending.remove(0, end + 1);
            const QJsonDocument json = QJsonDocument::fromJson(answerLine);
            if (!json.isObject())
                continue; // not a message of the channel
            const QJsonObject answer = json.object();
            // An error the server could not tie to a request (our line did
            // not reach it whole) ends this call too.
            const bool unaddressed = answer.value("id").isNull() && answer.contains("error");
            if (answer.value("id").toInt(-1) != id && !unaddressed)
                continue;
            if (answer.contains("error")) {
                const QJsonObject error = answer.value("error").toObject();
                throw AutomationError(error.value("code").toInt(),
                                      error.value("message").toString());
            }
            return answer.value("result");
        }
        // A call may wait on a box in the child, so there is no time limit;
        // the wait ends when the child ends.
        if (!m_process.waitForReadyRead(-1) && m_process.bytesAvailable() == 0)
            throw AutomationError(AutomationError::kLost,
                                  QStringLiteral("The automation server has ended"));
        m_pending.append(m_process.readAllStandardOutput());
    }
}
