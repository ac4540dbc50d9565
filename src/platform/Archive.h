#pragma once
// Binary archive over a device, with the classic framework semantics: one
// direction per archive (loading or storing), little-endian numbers, a
// 4096-byte buffer, explicit big-endian words where a format asks for them,
// and ArchiveError when a read runs past the end of the data.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>

class QIODevice;

class ArchiveError : public std::runtime_error {
public:
    // ReadOnly and NotAFile: an existing file a save refuses to replace (one
    // the user may not write, or no regular file). SaveFailed: the new
    // content's file could not be made where the file belongs.
    // NotReplaceable: the file cannot be saved where it is (its folder may
    // not be written, a read-only file system, a sticky folder), though it
    // may be under another name.
    enum Cause {
        Generic,
        EndOfFile,
        BadFormat,
        FileNotFound,
        AccessDenied,
        WriteFailed,
        ReadOnly,
        NotAFile,
        SaveFailed,
        NotReplaceable
    };

    ArchiveError(Cause cause, const QString& fileName, const QString& detail = {});

    Cause cause() const { return m_cause; }
    const QString& fileName() const { return m_fileName; }
    // The text shown to the user.
    QString message() const;

private:
    Cause m_cause;
    QString m_fileName;
    QString m_detail;
};

class Archive {
public:
    enum Mode { Load, Store };
    static constexpr int kBufferSize = 4096;

    Archive(QIODevice* device, Mode mode, const QString& fileName = {});
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool isLoading() const { return m_mode == Load; }
    bool isStoring() const { return m_mode == Store; }
    const QString& fileName() const { return m_fileName; }

    // Reads exactly n bytes or throws ArchiveError(EndOfFile).
    void read(void* data, qint64 n);
    // Reads up to n bytes and returns how many it got.
    qint64 readSome(void* data, qint64 n);
    // Skips n bytes, throwing when fewer are left.
    void skip(quint64 n);
    // True when no byte is left to read.
    bool atEnd();

    void write(const void* data, qint64 n);
    // Hands the buffered bytes to the device; throws ArchiveError(WriteFailed).
    void flush();

    template <typename T>
    requires std::is_arithmetic_v<T> Archive& operator<<(T value)
    {
        write(&value, sizeof value); // the platforms we build for are little-endian
        return *this;
    }
    template <typename T>
    requires std::is_arithmetic_v<T> Archive& operator>>(T& value)
    {
        read(&value, sizeof value);
        return *this;
    }

    quint16 readBigU16();
    qint16 readBigI16() { return static_cast<qint16>(readBigU16()); }
    quint32 readBigU32();
    void writeBigU16(quint16 value);
    void writeBigI16(qint16 value) { writeBigU16(static_cast<quint16>(value)); }
    void writeBigU32(quint32 value);

    // Opens path for reading, runs body over a loading archive. Throws
    // ArchiveError when the file cannot be opened or the body reads past its end.
    static void loadFile(const QString& path, const std::function<void(Archive&)>& body);
    // The whole of path, at most limit bytes, read as loadFile opens (a pipe
    // or a device is refused without waiting). Throws ArchiveError when the
    // file cannot be read or holds more than limit bytes.
    static QByteArray readFile(const QString& path, qint64 limit);
    // Writes path through the program's one atomic writer: a temporary file
    // that replaces the old one only when body, every write and the flush to
    // disk have succeeded, so a failure leaves the old file byte for byte and
    // throws with the system's reason. An existing file the user may not
    // write is refused (ReadOnly), and so is anything that is not a regular
    // file (NotAFile).
    static void storeFile(const QString& path, const std::function<void(Archive&)>& body);

private:
    bool fill();

    QIODevice* m_device;
    Mode m_mode;
    QString m_fileName;
    QByteArray m_buffer;
    qint64 m_pos = 0; // next byte of m_buffer to read
    qint64 m_len = 0; // bytes in m_buffer (read: filled; write: pending)
};
