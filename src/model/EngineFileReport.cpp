#include "model/EngineFileReport.h"

#include "engine/halvern_host.h"
#include "platform/MessageBox.h"

#include <QDir>

namespace {

// More lines than this would make a box taller than the screen.
constexpr int kMaxLines = 12;

} // namespace

QString EngineFileMessage()
{
    return QString::fromUtf8(halvern_last_error());
}

bool EngineFileReports::add(bool ok, const QString& path)
{
    QString reason = EngineFileMessage();
    if (ok && reason.isEmpty())
        return ok;
    if (reason.isEmpty())
        reason = QStringLiteral("The file could not be read or written.");
    m_failed = m_failed || !ok;
    m_lines << QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
    return ok;
}

void EngineFileReports::note(const QString& text)
{
    m_lines << text;
}

void EngineFileReports::show(QWidget* parent) const
{
    if (m_lines.isEmpty())
        return;
    QStringList lines = m_lines.mid(0, kMaxLines);
    if (m_lines.size() > kMaxLines)
        lines << QStringLiteral("... and %1 more.").arg(m_lines.size() - kMaxLines);
    MessageRequest r;
    r.text = lines.join(QLatin1Char('\n'));
    r.icon = m_failed ? MessageRequest::Error : MessageRequest::Warning;
    r.parent = parent;
    MessageBox::show(r);
}

bool ReportEngineFileResult(bool ok, const QString& path, QWidget* parent)
{
    EngineFileReports reports;
    reports.add(ok, path);
    reports.show(parent);
    return ok;
}
