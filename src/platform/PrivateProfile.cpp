#include "platform/PrivateProfile.h"

#include "engine/FileKind.h"
#include "platform/Archive.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// Bounds on what is read or written: a structure is a small record, and an
// INI file far larger than any this program writes is not ours to rewrite.
constexpr int kMaxStructSize = 64 * 1024;
constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;

bool validSection(const QString& s)
{
    const QString t = s.trimmed();
    return !t.isEmpty() && !t.contains(QLatin1Char(']')) && !t.contains(QLatin1Char('\n')) &&
           !t.contains(QLatin1Char('\r'));
}

bool validKey(const QString& k)
{
    const QString t = k.trimmed();
    return !t.isEmpty() && !t.contains(QLatin1Char('=')) && !t.contains(QLatin1Char('\n')) &&
           !t.contains(QLatin1Char('\r')) && !t.startsWith(QLatin1Char('[')) &&
           !t.startsWith(QLatin1Char(';'));
}

bool sameName(const QByteArray& a, const QString& b)
{
    return QString::fromUtf8(a).compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The file as lines without their line ends; nothing when it cannot be read.
// A missing file is an empty one.
struct IniText {
    QList<QByteArray> lines;
    QByteArray eol = "\n";
    bool byteOrderMark = false; // written back once when the file had any
};

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

std::optional<IniText> readIni(const QString& path)
{
    IniText ini;
    // Through the file gate: a named pipe under the name would hold the
    // program before its window shows, a device would be read without end.
    const fileio::ReadAll file =
        fileio::readAtMost(QFile::encodeName(path).constData(), kMaxFileSize);
    if (file.err == ENOENT)
        return ini;
    if (!file.ok())
        return std::nullopt;
    QByteArray text(file.bytes.data(), qsizetype(file.bytes.size()));
    // Every mark at the start goes (editors have been seen to add a second
    // one): a mark left on the first line would hide its section from the
    // reader and the writer alike.
    while (text.startsWith(kByteOrderMark)) {
        text.remove(0, 3);
        ini.byteOrderMark = true;
    }
    if (text.contains("\r\n"))
        ini.eol = "\r\n";
    if (text.endsWith('\n'))
        text.chop(1);
    if (!text.isEmpty())
        ini.lines = text.split('\n');
    for (QByteArray& line : ini.lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return ini;
}

std::optional<QByteArray> sectionName(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const int end = t.indexOf(']');
    return t.mid(1, end < 0 ? -1 : end - 1).trimmed();
}

// Key of a "key=value" line; nothing for comments, blank lines and others.
std::optional<QByteArray> keyName(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('#'))
        return std::nullopt;
    const int eq = t.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return t.left(eq).trimmed();
}

struct Location {
    int section = -1; // line of the section header
    int end = -1;     // first line after the section
    int key = -1;     // line of the key within the section
};

Location locate(const IniText& ini, const QString& section, const QString& key)
{
    Location loc;
    for (int i = 0; i < ini.lines.size(); ++i) {
        const std::optional<QByteArray> name = sectionName(ini.lines[i]);
        if (loc.section < 0) {
            if (name && sameName(*name, section))
                loc.section = i;
            continue;
        }
        if (name) {
            loc.end = i;
            return loc;
        }
        if (loc.key < 0) {
            const std::optional<QByteArray> k = keyName(ini.lines[i]);
            if (k && sameName(*k, key))
                loc.key = i;
        }
    }
    if (loc.section >= 0)
        loc.end = int(ini.lines.size());
    return loc;
}

QByteArray encode(const unsigned char* bytes, int size)
{
    unsigned sum = 0;
    for (int i = 0; i < size; ++i)
        sum += bytes[i];
    QByteArray raw(reinterpret_cast<const char*>(bytes), size);
    raw.append(char(sum & 0xFF));
    return raw.toHex().toUpper();
}

// The structure's bytes when the text holds exactly size bytes and a matching
// checksum.
std::optional<QByteArray> decode(const QByteArray& text, int size)
{
    if (text.size() != 2 * (qint64(size) + 1))
        return std::nullopt;
    QByteArray bytes(size + 1, Qt::Uninitialized);
    for (int i = 0; i <= size; ++i) {
        const int hi = hexDigit(text[2 * i]);
        const int lo = hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[i] = char(hi << 4 | lo);
    }
    unsigned sum = 0;
    for (int i = 0; i < size; ++i)
        sum += static_cast<unsigned char>(bytes[i]);
    if ((sum & 0xFF) != static_cast<unsigned char>(bytes[size]))
        return std::nullopt;
    bytes.chop(1);
    return bytes;
}

} // namespace

namespace PrivateProfile {

QString fileName()
{
    return Profile::folder() + QStringLiteral("/Vextor.ini");
}

QString refusal()
{
    return Profile::fileRefusal(fileName(), kMaxFileSize);
}

bool writeStruct(const QString& section, const QString& key, const void* data, int size)
{
    if (!validSection(section) || !validKey(key) || size < 0 || size > kMaxStructSize ||
        (size > 0 && !data))
        return false;
    const QString path = fileName();
    std::optional<IniText> ini = readIni(path);
    if (!ini)
        return false;

    const QByteArray line =
        key.trimmed().toUtf8() + '=' + encode(static_cast<const unsigned char*>(data), size);
    const Location loc = locate(*ini, section, key);
    if (loc.key >= 0) {
        ini->lines[loc.key] = line;
    } else if (loc.section >= 0) {
        // After the section's last non-blank line, so a blank line that
        // separates it from the next section stays where it is.
        int at = loc.end;
        while (at > loc.section + 1 && ini->lines[at - 1].trimmed().isEmpty())
            --at;
        ini->lines.insert(at, line);
    } else {
        ini->lines.append('[' + section.trimmed().toUtf8() + ']');
        ini->lines.append(line);
    }

    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    try {
        Archive::storeFile(path, [&ini](Archive& ar) {
            if (ini->byteOrderMark)
                ar.write(kByteOrderMark, qint64(std::strlen(kByteOrderMark)));
            for (const QByteArray& l : ini->lines) {
                ar.write(l.constData(), l.size());
                ar.write(ini->eol.constData(), ini->eol.size());
            }
        });
    } catch (const ArchiveError&) {
        return false; // the caller's value stays unwritten, as with a missing folder
    }
    return true;
}

bool getStruct(const QString& section, const QString& key, void* data, int size)
{
    if (!validSection(section) || !validKey(key) || size < 0 || size > kMaxStructSize ||
        (size > 0 && !data))
        return false;
    const std::optional<IniText> ini = readIni(fileName());
    if (!ini)
        return false;
    const Location loc = locate(*ini, section, key);
    if (loc.key < 0)
        return false;
    const QByteArray& line = ini->lines[loc.key];
    const QByteArray value = line.mid(line.indexOf('=') + 1).trimmed();
    const std::optional<QByteArray> bytes = decode(value, size);
    if (!bytes)
        return false;
    if (size > 0)
        std::memcpy(data, bytes->constData(), size_t(size));
    return true;
}

bool writePlacement(const QString& section, const QString& key, const WindowPlacement& placement)
{
    const QByteArray bytes = placement.toBytes();
    return writeStruct(section, key, bytes.constData(), int(bytes.size()));
}

bool getPlacement(const QString& section, const QString& key, WindowPlacement* placement)
{
    if (!placement)
        return false;
    QByteArray bytes(WindowPlacement::Size, Qt::Uninitialized);
    if (!getStruct(section, key, bytes.data(), WindowPlacement::Size))
        return false;
    *placement = *WindowPlacement::fromBytes(bytes);
    return true;
}

} // namespace PrivateProfile
