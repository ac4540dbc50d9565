#include "platform/Archive.h"

#include "engine/AtomicFile.h"
#include "engine/ErrorReason.h"
#include "engine/FileKind.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

ArchiveError::ArchiveError(Cause cause, const QString& fileName, const QString& detail)
    : std::runtime_error(QString("%1: %2").arg(fileName, detail).toStdString()), m_cause(cause),
      m_fileName(fileName), m_detail(detail)
{
}

QString ArchiveError::message() const
{
    const QString name = m_fileName.isEmpty() ? QStringLiteral("an unnamed file") : m_fileName;
    QString text;
    switch (m_cause) {
    case EndOfFile: return QString("An attempt was made to read past the end of %1.").arg(name);
    // The refusals name the file themselves.
    case ReadOnly:
    case NotAFile: return m_detail + QLatin1Char('.');
    case BadFormat:
        return m_detail.isEmpty() ? QString("%1 has an unexpected format.").arg(name)
                                  : QString("%1 has an unexpected format: %2").arg(name, m_detail);
    case FileNotFound: text = QString("%1 was not found.").arg(name); break;
    case AccessDenied: text = QString("%1 could not be accessed.").arg(name); break;
    case WriteFailed: text = QString("An error occurred while writing %1.").arg(name); break;
    case SaveFailed:
    case NotReplaceable: text = QString("%1 could not be saved.").arg(name); break;
    case Generic:
        text = QString("An unexpected error occurred while accessing %1.").arg(name);
        break;
    }
    // The system's reason ("Permission denied", "No space left on device")
    // tells the user what to do about it.
    if (m_detail.isEmpty() || m_detail == QLatin1String("Unknown error"))
        return text;
    return text + QLatin1Char(' ') + m_detail + (m_detail.endsWith('.') ? "" : ".");
}

Archive::Archive(QIODevice* device, Mode mode, const QString& fileName)
    : m_device(device), m_mode(mode), m_fileName(fileName), m_buffer(kBufferSize, '\0')
{
}

Archive::~Archive() = default;

bool Archive::fill()
{
    m_pos = 0;
    m_len = m_device->read(m_buffer.data(), kBufferSize);
    if (m_len < 0)
        m_len = 0;
    return m_len > 0;
}

qint64 Archive::readSome(void* data, qint64 n)
{
    auto* out = static_cast<char*>(data);
    qint64 got = 0;
    while (got < n) {
        if (m_pos == m_len && !fill())
            break;
        const qint64 chunk = std::min(n - got, m_len - m_pos);
        std::memcpy(out + got, m_buffer.constData() + m_pos, size_t(chunk));
        m_pos += chunk;
        got += chunk;
    }
    return got;
}

void Archive::read(void* data, qint64 n)
{
    if (readSome(data, n) != n)
        throw ArchiveError(ArchiveError::EndOfFile, m_fileName,
                           QStringLiteral("file is truncated"));
}

void Archive::skip(quint64 n)
{
    char scratch[kBufferSize];
    while (n > 0) {
        const qint64 chunk = qint64(std::min<quint64>(n, sizeof scratch));
        read(scratch, chunk);
        n -= quint64(chunk);
    }
}

bool Archive::atEnd()
{
    return m_pos == m_len && !fill();
}

void Archive::write(const void* data, qint64 n)
{
    const auto* in = static_cast<const char*>(data);
    while (n > 0) {
        if (m_len == kBufferSize)
            flush();
        const qint64 chunk = std::min(n, kBufferSize - m_len);
        std::memcpy(m_buffer.data() + m_len, in, size_t(chunk));
        m_len += chunk;
        in += chunk;
        n -= chunk;
    }
}

namespace {

QString reasonFor(int err)
{
    return QString::fromStdString(fileio::errorReason(err));
}

// Why a write failed: the writer's own sentence when it has one, else the
// system's reason for the call that failed. A file's own text is Qt's, which
// takes most reasons from the C library in the user's language (and calls a
// short write or a failed final flush "Unknown error").
QString writeFailure(const QIODevice& device, int err)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    const bool known = device.errorString() != QLatin1String("Unknown error");
    if (!file && known && !device.errorString().isEmpty())
        return device.errorString();
    return err != 0 ? reasonFor(err) : device.errorString();
}

} // namespace

void Archive::flush()
{
    if (m_mode != Store || m_len == 0)
        return;
    errno = 0;
    if (m_device->write(m_buffer.constData(), m_len) != m_len) {
        const int err = errno;
        throw ArchiveError(ArchiveError::WriteFailed, m_fileName, writeFailure(*m_device, err));
    }
    m_len = 0;
}

quint16 Archive::readBigU16()
{
    unsigned char b[2];
    read(b, 2);
    return quint16((b[0] << 8) | b[1]);
}

quint32 Archive::readBigU32()
{
    unsigned char b[4];
    read(b, 4);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
}

void Archive::writeBigU16(quint16 value)
{
    const unsigned char b[2] = {static_cast<unsigned char>(value >> 8),
                                static_cast<unsigned char>(value)};
    write(b, 2);
}

void Archive::writeBigU32(quint32 value)
{
    const unsigned char b[4] = {
        static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
        static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    write(b, 4);
}

namespace {

// Why path could not be opened for reading: what it is when it is no file,
// else the system's error number.
[[noreturn]] void throwCannotRead(const QString& path, int err, const char* kind)
{
    // The gate gives a folder by the system's number, whose words ("Is a
    // directory") read as an accident; it is named like the other kinds.
    if (err == EISDIR)
        kind = "a folder";
    if (kind)
        throw ArchiveError(
            ArchiveError::NotAFile, path,
            QString::fromStdString(fileio::notAFileText(path.toStdString(), kind)).chopped(1));
    const auto cause = err == EACCES || err == EPERM ? ArchiveError::AccessDenied
                       : err == ENOENT               ? ArchiveError::FileNotFound
                                                     : ArchiveError::Generic;
    throw ArchiveError(cause, path, reasonFor(err));
}

} // namespace

void Archive::loadFile(const QString& path, const std::function<void(Archive&)>& body)
{
    // Only a regular file is opened, without waiting: a named pipe or a
    // device under the name is refused and stays as it was.
    const QByteArray name = QFile::encodeName(path);
    const fileio::ReadOpen opened = fileio::openForReading(name.constData());
    if (opened.fd < 0)
        throwCannotRead(path, opened.err, opened.kind);
    QFile file;
    if (!file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(opened.fd);
        throw ArchiveError(ArchiveError::Generic, path, file.errorString());
    }
    Archive ar(&file, Load, path);
    body(ar);
}

QByteArray Archive::readFile(const QString& path, qint64 limit)
{
    const QByteArray name = QFile::encodeName(path);
    const fileio::ReadAll file =
        fileio::readAtMost(name.constData(), std::size_t(std::max<qint64>(limit, 0)));
    if (file.tooLarge)
        throw ArchiveError(ArchiveError::Generic, path, QStringLiteral("The file is too large."));
    if (!file.ok())
        throwCannotRead(path, file.err, file.kind);
    return QByteArray(file.bytes.data(), qsizetype(file.bytes.size()));
}

namespace {

// The archive's bytes straight into the atomic writer; a failed write keeps
// the system's reason for the error the archive throws.
class AtomicFileDevice : public QIODevice {
public:
    explicit AtomicFileDevice(fileio::AtomicFile& file) : m_file(file)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 n) override
    {
        if (m_file.write(data, std::size_t(n)))
            return n;
        setErrorString(QString::fromLocal8Bit(m_file.error().c_str()));
        return -1;
    }

private:
    fileio::AtomicFile& m_file;
};

} // namespace

void Archive::storeFile(const QString& path, const std::function<void(Archive&)>& body)
{
    // One writer for every file of the program: it checks each write, the
    // flush to disk and the rename, and refuses a file the user may not write.
    fileio::AtomicFile file(QFile::encodeName(path).toStdString());
    const auto reason = [&file] { return QString::fromLocal8Bit(file.error().c_str()); };
    if (!file.isOpen()) {
        if (file.refused())
            throw ArchiveError(file.notAFile() ? ArchiveError::NotAFile : ArchiveError::ReadOnly,
                               path, reason());
        throw ArchiveError(file.notReplaceable() ? ArchiveError::NotReplaceable
                                                 : ArchiveError::SaveFailed,
                           path, reason());
    }
    AtomicFileDevice device(file);
    Archive ar(&device, Store, path);
    body(ar); // on a throw the temporary goes with file and the old file stays
    ar.flush();
    if (!file.commit())
        throw ArchiveError(file.notReplaceable() ? ArchiveError::NotReplaceable
                                                 : ArchiveError::WriteFailed,
                           path, reason());
}
