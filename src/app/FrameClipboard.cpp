#include "app/FrameClipboard.h"

#include "engine/AtomicFile.h"
#include "engine/ErrorReason.h"
#include "engine/FileKind.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString reasonFor(int err)
{
    return QString::fromStdString(fileio::errorReason(err));
}

// The record's text: "ifrom=<n>\nito=<n>\n", the names the settings give the
// range. Anything longer is no record of this program.
constexpr std::size_t kMaxRecord = 64;

} // namespace

FrameClipboard::FrameClipboard(const QString& folder, Use use, int waitMs) : m_folder(folder)
{
    // The lock is the folder's own: it cannot be removed or replaced while
    // held, as a lock file beside the frames could.
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_error = QStringLiteral("The clipboard folder %1 could not be opened: %2.")
                      .arg(folder, reasonFor(errno));
        return;
    }
    const int how = (use == Writing ? LOCK_EX : LOCK_SH) | LOCK_NB;
    QElapsedTimer waited;
    waited.start();
    while (::flock(fd, how) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited.elapsed() >= waitMs) {
            m_error = errno == EWOULDBLOCK
                          ? QStringLiteral("Another window of the program is copying frames to "
                                           "the clipboard or pasting them from it. Try again "
                                           "once it has finished.")
                          : QStringLiteral("The clipboard folder %1 could not be locked: %2.")
                                .arg(folder, reasonFor(errno));
            ::close(fd);
            return;
        }
        QThread::msleep(10);
    }
    m_fd = fd;
}

FrameClipboard::~FrameClipboard()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString FrameClipboard::rangeFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("range.txt"));
}

FrameClipboard::Range FrameClipboard::range()
{
    Range r;
    const QString path = rangeFile(m_folder);
    const fileio::ReadAll file =
        fileio::readAtMost(QFile::encodeName(path).constData(), kMaxRecord);
    if (!file.kind && file.err == ENOENT)
        return r;
    r.state = Range::Unreadable;
    if (file.kind) {
        m_error = QString::fromStdString(fileio::notAFileText(path.toStdString(), file.kind));
        return r;
    }
    if (file.err) {
        m_error = QStringLiteral("The clipboard's list of frames %1 could not be read: %2.")
                      .arg(path, reasonFor(file.err));
        return r;
    }
    int from = 0, to = 0, end = 0;
    if (file.tooLarge ||
        std::sscanf(file.bytes.c_str(), "ifrom=%d\nito=%d\n%n", &from, &to, &end) != 2 ||
        std::size_t(end) != file.bytes.size()) {
        m_error =
            QStringLiteral("The clipboard's list of frames %1 has an unexpected format.").arg(path);
        return r;
    }
    r.state = Range::Read;
    r.from = from;
    r.to = to;
    return r;
}

bool FrameClipboard::setRange(int from, int to)
{
    const QString path = rangeFile(m_folder);
    const std::string record =
        "ifrom=" + std::to_string(from) + "\nito=" + std::to_string(to) + "\n";
    fileio::AtomicFile file(QFile::encodeName(path).toStdString());
    if (file.isOpen() && file.write(record.data(), record.size()) && file.commit())
        return true;
    m_error = QStringLiteral("The clipboard's list of frames %1 could not be written. %2")
                  .arg(path, QString::fromLocal8Bit(file.reason().c_str()));
    return false;
}
