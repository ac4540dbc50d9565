// Scripting.FileSystemObject for text files and folders, with its File,
// Folder, collection and TextStream objects. Scripts act on files with the
// user's own rights, as any program the user runs. Text files are UTF-8
// (a file that is not valid UTF-8 reads as Windows-1252) unless opened as
// Unicode (UTF-16 with a byte-order mark); lines are written ending in
// CR LF and read ending in CR LF, LF or CR.

#include "engine/FileKind.h"
#include "vbscript/DateTime.h"
#include "vbscript/FileCopy.h"
#include "vbscript/Objects.h"
#include "vbscript/Text.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vbs {

namespace {

// Ceiling on a file opened for reading: 64 × 1024 × 1024 = 67,108,864 bytes; readAtMost reports
// anything larger as tooLarge, which the constructor raises as OutOfMemory.
constexpr std::uintmax_t kMaxTextFile = 64u * 1024 * 1024;
// The script's iomode argument takes these values; openText rejects any other with InvalidCall.
enum IoMode { ForReading = 1, ForWriting = 2, ForAppending = 8 };

fs::path pathOf(const String& s)
{
    return fs::path(toUtf8(s));
}

String textOf(const fs::path& p)
{
    return fromUtf8(p.string());
}

// Used for all three date properties of an Entry. It converts the last-write time to the local
// date-and-time number via makeDate plus makeTime, dropping fractions of a second, and gives 0
// when the time cannot be read.
double dateOfFile(const fs::path& p)
{
    std::error_code ec;
    const auto t = fs::last_write_time(p, ec);
    if (ec)
        return 0;
    const auto system =
        std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(t));
    const std::time_t tt = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    localtime_r(&tt, &local);
    return makeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           makeTime(local.tm_hour, local.tm_min, local.tm_sec);
}

// ---- reading and writing text ----

// Whether the bytes are UTF-8 as the standard has it: no overlong form, no
// surrogate, nothing above U+10FFFF. A file with such forms is more likely
// Windows-1252 text ("\xC0\xA9" is "\u00C0\u00A9"), and read as UTF-8 it
// would lose its letters.
bool validUtf8(const std::string& b)
{
    // Walks one encoded character at a time. Lead bytes C0, C1, F5 to FF and a stray continuation
    // byte (80 to BF) all reach the final else and fail.
    std::size_t i = 0;
    while (i < b.size()) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The allowed range of the second byte narrows after E0, ED, F0 and F4.
        std::size_t extra;
        // Example: E0 80 80 sets low to A0, so the second byte 80 fails as overlong. ED keeps high
        // at 9F to shut out surrogates, and F4 caps it at 8F so nothing passes U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2, low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3, low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
        else
            return false;
        // Fails when fewer than extra bytes follow the lead: size 2, i 0, extra 2 gives 2 <= 2, a
        // truncated three-byte form.
        if (b.size() - i <= extra)
            return false;
        const unsigned char second = static_cast<unsigned char>(b[i + 1]);
        if (second < low || second > high)
            return false;
        // Only the second byte has a narrowed range; the third and fourth need only the 10xxxxxx
        // continuation pattern.
        for (std::size_t k = 2; k <= extra; ++k)
            if ((static_cast<unsigned char>(b[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

String decode(const std::string& bytes, bool unicode)
{
    // A leading FF FE switches to UTF-16 even when the caller did not ask for Unicode.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        unicode = true;
    if (unicode) {
        String out;
        // The mark is skipped only when present, so a file opened as Unicode without one is
        // decoded from byte 0.
        std::size_t i = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                                static_cast<unsigned char>(bytes[1]) == 0xFE
                            ? 2
                            : 0;
        // The low byte comes first (41 00 gives u'A'). An odd last byte is dropped: with 5 bytes
        // and a mark, i stops at 4 because 4 + 1 < 5 fails.
        for (; i + 1 < bytes.size(); i += 2)
            out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8);
        return out;
    }
    std::string body = bytes;
    // A UTF-8 byte-order mark is removed before validation, so it never reaches the script's text.
    if (body.size() >= 3 && body.compare(0, 3, "\xEF\xBB\xBF") == 0)
        body.erase(0, 3);
    if (validUtf8(body))
        return fromUtf8(body);
    // Not valid UTF-8: each byte becomes one character through the Windows-1252 table.
    String out;
    for (char c : body)
        out += fromWindows1252(static_cast<unsigned char>(c));
    return out;
}

// Unicode output is UTF-16 low byte first, with no byte-order mark; the constructor writes that
// mark once, so each write here adds only its text.
std::string encode(const String& text, bool unicode)
{
    if (!unicode)
        return toUtf8(text);
    std::string out;
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// A stream in reading mode holds the whole decoded file in m_text and reads by advancing m_pos. In
// writing or appending mode it holds only the open descriptor m_fd. Line and Column are counted in
// both modes.
class TextStream : public ScriptObject {
public:
    // Reading: the whole file, read now. Writing: the file, open.
    TextStream(const fs::path& path, int mode, bool unicode) : m_mode(mode), m_unicode(unicode)
    {
        if (mode == ForReading) {
            // Nothing but a regular file is read, and never more than a text
            // this host holds: a pipe would hold the script in its open, a
            // device would never end.
            fileio::ReadAll file = fileio::readAtMost(path.c_str(), kMaxTextFile);
            if (file.kind)
                err::raise(err::PathFileAccess);
            if (file.tooLarge)
                err::raise(err::OutOfMemory);
            if (file.err)
                raiseFileError(std::error_code(file.err, std::generic_category()),
                               err::FileNotFound);
            m_text = decode(file.bytes, unicode);
            return;
        }
        std::error_code ec;
        // The file counts as existing only when it has at least one byte; an empty file appended
        // to in Unicode still gets a byte-order mark.
        const bool existed = fs::exists(path, ec) && fs::file_size(path, ec) > 0;
        // A file its owner marked read-only stays as it is, even for a user
        // whom the system would let write it, as the program's own saves do.
        struct stat st {};
        // Checked before the open, because opening with O_TRUNC would already empty the file.
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            err::raise(err::PermissionDenied);
        // O_CREAT is always passed; appending keeps the content and writes at the end, while
        // writing truncates.
        const fileio::Opened opened = fileio::openForWriting(
            path.c_str(), O_CREAT | (mode == ForAppending ? O_APPEND : O_TRUNC));
        if (opened.kind)
            err::raise(err::PathFileAccess);
        m_fd = opened.fd;
        // A missing folder on the way to the file gives PathNotFound; any other failure is mapped
        // by raiseFileError, with PermissionDenied as its fallback.
        if (m_fd < 0) {
            const std::error_code reason(opened.err, std::generic_category());
            if (reason == std::errc::no_such_file_or_directory ||
                reason == std::errc::not_a_directory)
                err::raise(err::PathNotFound);
            raiseFileError(reason, err::PermissionDenied);
        }
        // The mark goes only at the start of a file: on every new or truncated Unicode file, but
        // not when appending to one that already has bytes.
        if (unicode && !(mode == ForAppending && existed)) {
            try {
                writeBytes("\xFF\xFE");
            } catch (...) {
                // No object, no destructor: the file is closed here.
                ::close(m_fd);
                throw;
            }
        }
    }
    ~TextStream() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    Value get(std::string_view name, Args a) override
    {
        // The stream is marked closed and m_fd cleared before close runs, so a failing close still
        // leaves a closed stream and the destructor does not close the descriptor a second time.
        if (name == "close") {
            requireArgs(a, 0, 0);
            m_closed = true;
            if (m_fd >= 0) {
                const int fd = m_fd;
                m_fd = -1;
                if (::close(fd) != 0)
                    failed();
            }
            return {};
        }
        // Once closed, every member but close raises error 52.
        if (m_closed)
            err::raise(52);
        if (name == "atendofstream") {
            requireArgs(a, 0, 0);
            reading();
            return Value::boolean(m_pos >= m_text.size());
        }
        if (name == "atendofline") {
            requireArgs(a, 0, 0);
            reading();
            // Also true at the end of the text, so a last line without a line end still ends.
            return Value::boolean(m_pos >= m_text.size() || m_text[m_pos] == '\r' ||
                                  m_text[m_pos] == '\n');
        }
        if (name == "line") {
            requireArgs(a, 0, 0);
            // Line and Column work in both modes, since write advances them as well.
            return Value::longValue(m_line);
        }
        if (name == "column") {
            requireArgs(a, 0, 0);
            return Value::longValue(m_column);
        }
        if (name == "readline") {
            requireArgs(a, 0, 0);
            reading();
            if (m_pos >= m_text.size())
                err::raise(err::InputPastEnd);
            // The line ends at the first CR or LF; skipLineEnd then takes CR, LF or CR LF as one
            // line end. Example: "a\r\nb" returns "a", leaves m_pos at 3 and sets Line to 2.
            std::size_t end = m_pos;
            while (end < m_text.size() && m_text[end] != '\r' && m_text[end] != '\n')
                ++end;
            String line = m_text.substr(m_pos, end - m_pos);
            m_pos = end;
            skipLineEnd();
            return Value::string(std::move(line));
        }
        // Skipping through readline means a skip past the end raises InputPastEnd as a read would.
        if (name == "skipline") {
            requireArgs(a, 0, 0);
            get("readline", {});
            return {};
        }
        if (name == "read" || name == "skip") {
            requireArgs(a, 1, 1);
            reading();
            const std::int32_t n = a[0].toLong();
            if (n < 0)
                err::raise(err::InvalidCall);
            // Only read raises at the end, and only for n > 0; skip at the end and read(0) quietly
            // do nothing.
            if (m_pos >= m_text.size() && n > 0 && name == "read")
                err::raise(err::InputPastEnd);
            // Clamped to what is left: with 3 characters remaining, read(10) returns those 3.
            const std::size_t take =
                std::min<std::size_t>(static_cast<std::size_t>(n), m_text.size() - m_pos);
            String part = m_text.substr(m_pos, take);
            for (char16_t c : part)
                advance(c);
            m_pos += take;
            return name == "read" ? Value::string(std::move(part)) : Value();
        }
        if (name == "readall") {
            requireArgs(a, 0, 0);
            reading();
            // An empty file returns an empty string once and again; only a non-empty text read to
            // its end raises.
            if (m_pos >= m_text.size() && !m_text.empty())
                err::raise(err::InputPastEnd);
            String rest = m_text.substr(m_pos);
            for (char16_t c : rest)
                advance(c);
            m_pos = m_text.size();
            return Value::string(std::move(rest));
        }
        if (name == "write") {
            requireArgs(a, 1, 1);
            write(a[0].toString());
            return {};
        }
        if (name == "writeline") {
            requireArgs(a, 0, 1);
            write((given(a, 0) ? a[0].toString() : String()) + u"\r\n");
            return {};
        }
        if (name == "writeblanklines") {
            requireArgs(a, 1, 1);
            const std::int32_t n = a[0].toLong();
            // The cap keeps the string built below bounded, at 2,000,000 characters at most.
            if (n < 0 || n > 1000000)
                err::raise(err::InvalidCall);
            String lines;
            for (std::int32_t i = 0; i < n; ++i)
                lines += u"\r\n";
            write(lines);
            return {};
        }
        err::raise(err::NoSuchMember);
    }
    String typeName() const override { return u"TextStream"; }

private:
    // Read members are refused on a writing stream here, and write refuses the reverse, so each
    // mode allows only its own members.
    void reading() const
    {
        if (m_mode != ForReading)
            err::raise(err::BadFileMode);
    }
    // LF starts a new line, CR moves nothing and any other character moves the column one on. So
    // "ab\r\n" takes Column to 3, then Line up by one with Column back at 1, and CR LF counts as
    // one line.
    void advance(char16_t c)
    {
        if (c == '\n') {
            ++m_line;
            m_column = 1;
        } else if (c != '\r') {
            ++m_column;
        }
    }
    // Line moves even when no line end follows, so reading a last unterminated line still counts
    // it.
    void skipLineEnd()
    {
        if (m_pos < m_text.size() && m_text[m_pos] == '\r')
            ++m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '\n')
            ++m_pos;
        ++m_line;
        m_column = 1;
    }
    void write(const String& s)
    {
        if (m_mode == ForReading)
            err::raise(err::BadFileMode);
        // Bytes go out before the counters move, so a failed write leaves Line and Column as they
        // were.
        writeBytes(encode(s, m_unicode));
        for (char16_t c : s)
            advance(c);
    }
    // Straight to the file, unbuffered: a full disk or a file that may not
    // grow fails the statement that wrote, where the script can see it,
    // instead of a flush at the end that nobody hears of.
    void writeBytes(const std::string& bytes)
    {
        const char* p = bytes.data();
        std::size_t n = bytes.size();
        while (n > 0) {
            // A partial write is followed by another for the rest; an interrupted write is tried
            // again.
            const ssize_t k = ::write(m_fd, p, n);
            if (k < 0 && errno == EINTR)
                continue;
            if (k <= 0) {
                // A write that takes no bytes is reported as a full disk.
                if (k == 0)
                    errno = ENOSPC;
                failed();
            }
            p += k;
            n -= static_cast<std::size_t>(k);
        }
    }
    // Reads errno, so it must be called straight after the failing system call. Anything that is
    // neither a full disk nor a permission error becomes DeviceIO.
    [[noreturn]] static void failed()
    {
        const std::error_code reason(errno, std::generic_category());
        if (diskFull(reason))
            err::raise(err::DiskFull);
        if (reason == std::errc::permission_denied || reason == std::errc::operation_not_permitted)
            err::raise(err::PermissionDenied);
        err::raise(err::DeviceIO);
    }

    // One of the IoMode values, fixed for the stream's life.
    int m_mode;
    bool m_unicode;
    bool m_closed = false;
    String m_text;
    std::size_t m_pos = 0;
    std::int32_t m_line = 1;
    std::int32_t m_column = 1;
    // Stays -1 in reading mode and after close.
    int m_fd = -1;
};

bool isUnicode(Args a, std::size_t i)
{
    // Format defaults to 0: -1 gives Unicode, 0 and -2 give the default text, and any other value
    // raises InvalidCall.
    const std::int32_t format = argLong(a, i, 0);
    if (format < -2 || format > 0)
        err::raise(err::InvalidCall);
    return format == -1;
}

ScriptObject* openText(const fs::path& p, int mode, bool create, bool unicode)
{
    if (mode != ForReading && mode != ForWriting && mode != ForAppending)
        err::raise(err::InvalidCall);
    std::error_code ec;
    // A folder by that name raises PermissionDenied before anything is made.
    if (fs::is_directory(p, ec))
        err::raise(err::PermissionDenied);
    if (!fs::exists(p, ec)) {
        if (!create)
            err::raise(err::FileNotFound);
        // Writing and appending create the file through O_CREAT in the constructor; reading would
        // find nothing, so an empty file is made first.
        if (mode == ForReading) {
            const fileio::Opened touch = fileio::openForWriting(p.c_str(), O_CREAT);
            if (touch.fd < 0)
                err::raise(touch.kind ? err::PathFileAccess : err::PathNotFound);
            ::close(touch.fd);
        }
    }
    return new TextStream(p, mode, unicode);
}

// Declared ahead because Items and Entry each make objects of the other.
Value folderObject(const fs::path& p);
Value fileObject(const fs::path& p);

// The Files or Folders collection of one folder. Nothing is cached: Count, Item and enumeration
// each look at the disk anew.
class Items : public ScriptObject {
public:
    Items(const fs::path& folder, bool folders) : m_folder(folder), m_folders(folders) {}
    Value get(std::string_view name, Args a) override
    {
        if (name == "count") {
            requireArgs(a, 0, 0);
            return Value::longValue(static_cast<std::int32_t>(list().size()));
        }
        // The empty name is the default member; the item is looked up by name inside the folder,
        // not by position.
        if (name.empty() || name == "item") {
            requireArgs(a, 1, 1);
            const fs::path p = m_folder / pathOf(a[0].toString());
            std::error_code ec;
            if (m_folders ? !fs::is_directory(p, ec) : !fs::is_regular_file(p, ec))
                err::raise(m_folders ? err::PathNotFound : err::FileNotFound);
            return m_folders ? folderObject(p) : fileObject(p);
        }
        err::raise(err::NoSuchMember);
    }
    bool items(std::vector<Value>& out) override
    {
        for (const fs::path& p : list())
            out.push_back(m_folders ? folderObject(p) : fileObject(p));
        return true;
    }
    String typeName() const override { return m_folders ? u"Folders" : u"Files"; }

private:
    // An error ends the listing with what was found so far, and an entry whose type cannot be read
    // is left out. The sort gives a stable order by path; links count as what they lead to.
    std::vector<fs::path> list() const
    {
        std::vector<fs::path> out;
        std::error_code ec;
        for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code kind;
            if (m_folders ? it->is_directory(kind) : it->is_regular_file(kind))
                out.push_back(it->path());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path m_folder;
    bool m_folders;
};

void removeItem(const fs::path& p, bool folder)
{
    std::error_code ec;
    // The kind is checked first, so deleting a folder as a file raises FileNotFound, not a removal
    // error.
    if (folder ? !fs::is_directory(p, ec) : !fs::is_regular_file(p, ec))
        err::raise(folder ? err::PathNotFound : err::FileNotFound);
    if (folder)
        fs::remove_all(p, ec);
    else
        fs::remove(p, ec);
    if (ec)
        raiseFileError(ec, folder ? err::PathNotFound : err::FileNotFound);
}

// A File or Folder object that holds only its path; every property is read from the disk when
// asked.
class Entry : public ScriptObject {
public:
    Entry(const fs::path& p, bool folder) : m_path(p), m_folder(folder) {}
    Value get(std::string_view name, Args a) override
    {
        std::error_code ec;
        // Path is the default member.
        if (name.empty() || name == "path" || name == "shortpath") {
            requireArgs(a, 0, 0);
            return Value::string(textOf(m_path));
        }
        if (name == "name" || name == "shortname")
            return Value::string(textOf(m_path.filename()));
        if (name == "parentfolder")
            return folderObject(m_path.parent_path());
        if (name == "datelastmodified" || name == "datecreated" || name == "datelastaccessed")
            return Value::date(dateOfFile(m_path));
        if (name == "drive")
            return Value::string("");
        // 1 when the owner's write bit is clear, plus 16 for a folder or 32 for a file: a
        // read-only file gives 33.
        if (name == "attributes") {
            const fs::perms p = fs::status(m_path, ec).permissions();
            const bool readOnly = (p & fs::perms::owner_write) == fs::perms::none;
            return Value::integer(
                static_cast<std::int16_t>((readOnly ? 1 : 0) + (m_folder ? 16 : 32)));
        }
        if (name == "type")
            return Value::string(m_folder ? "File folder" : "File");
        if (name == "size") {
            std::uintmax_t size = 0;
            // The total over every regular file below the folder; an error ends the walk with the
            // sum so far.
            if (m_folder) {
                for (fs::recursive_directory_iterator it(m_path, ec), end; !ec && it != end;
                     it.increment(ec)) {
                    std::error_code kind;
                    if (it->is_regular_file(kind))
                        size += it->file_size(kind);
                }
            } else {
                size = fs::file_size(m_path, ec);
            }
            // Above 2,147,483,647 a 32-bit Long would overflow, so the size becomes a Double
            // instead.
            return size <= 2147483647u ? Value::longValue(static_cast<std::int32_t>(size))
                                       : Value::number(static_cast<double>(size));
        }
        if (name == "delete") {
            requireArgs(a, 0, 1);
            removeItem(m_path, m_folder);
            return {};
        }
        if (name == "copy") {
            requireArgs(a, 1, 2);
            // Overwrite defaults to true here, as in CopyFile.
            copyItem(m_path, pathOf(a[0].toString()), argBool(a, 1, true), m_folder);
            return {};
        }
        if (name == "move") {
            requireArgs(a, 1, 1);
            const fs::path to = pathOf(a[0].toString());
            moveItem(m_path, to, m_folder);
            m_path = fs::is_directory(to, ec) ? to / m_path.filename() : to;
            return {};
        }
        if (!m_folder && name == "openastextstream") {
            requireArgs(a, 0, 2);
            return Value::object(
                openText(m_path, argLong(a, 0, ForReading), false, isUnicode(a, 1)));
        }
        if (m_folder) {
            if (name == "files")
                return Value::object(new Items(m_path, false));
            if (name == "subfolders")
                return Value::object(new Items(m_path, true));
            if (name == "isrootfolder")
                return Value::boolean(m_path == m_path.root_path());
            if (name == "createtextfile") {
                requireArgs(a, 1, 3);
                const fs::path p = m_path / pathOf(a[0].toString());
                // Overwrite defaults to true and Unicode to false.
                if (!argBool(a, 1, true) && fs::exists(p, ec))
                    err::raise(err::FileExists);
                return Value::object(new TextStream(p, ForWriting, argBool(a, 2, false)));
            }
        }
        err::raise(err::NoSuchMember);
    }
    String typeName() const override { return m_folder ? u"Folder" : u"File"; }

private:
    fs::path m_path;
    bool m_folder;
};

Value folderObject(const fs::path& p)
{
    return Value::object(new Entry(p, true));
}

Value fileObject(const fs::path& p)
{
    return Value::object(new Entry(p, false));
}

class FileSystem : public ScriptObject {
public:
    Value get(std::string_view name, Args a) override
    {
        std::error_code ec;
        auto path = [&a](std::size_t i) { return pathOf(a[i].toString()); };
        if (name == "buildpath") {
            requireArgs(a, 2, 2);
            String base = a[0].toString();
            const String leaf = a[1].toString();
            // A separator is added only when neither side supplies one: "a" and "b" give "a/b",
            // while "a/" and "b" give "a/b" unchanged.
            if (!base.empty() && base.back() != '/' && base.back() != '\\' && !leaf.empty() &&
                leaf.front() != '/')
                base += u'/';
            return Value::string(base + leaf);
        }
        if (name == "fileexists") {
            requireArgs(a, 1, 1);
            return Value::boolean(fs::is_regular_file(path(0), ec));
        }
        // DriveExists is answered as a folder check.
        if (name == "folderexists" || name == "driveexists") {
            requireArgs(a, 1, 1);
            return Value::boolean(fs::is_directory(path(0), ec));
        }
        if (name == "createfolder") {
            requireArgs(a, 1, 1);
            const fs::path p = path(0);
            // Anything already under the name raises FileExists. create_directory makes one level
            // only, so a missing parent becomes PathNotFound.
            if (fs::exists(p, ec))
                err::raise(err::FileExists);
            if (!fs::create_directory(p, ec))
                raiseFileError(ec, err::PathNotFound);
            return folderObject(p);
        }
        if (name == "createtextfile") {
            requireArgs(a, 1, 3);
            const fs::path p = path(0);
            if (!argBool(a, 1, true) && fs::exists(p, ec))
                err::raise(err::FileExists);
            return Value::object(new TextStream(p, ForWriting, argBool(a, 2, false)));
        }
        if (name == "opentextfile") {
            requireArgs(a, 1, 4);
            return Value::object(openText(path(0), argLong(a, 1, ForReading), argBool(a, 2, false),
                                          isUnicode(a, 3)));
        }
        if (name == "deletefile" || name == "deletefolder") {
            requireArgs(a, 1, 2);
            removeItem(path(0), name == "deletefolder");
            return {};
        }
        if (name == "copyfile" || name == "copyfolder") {
            requireArgs(a, 2, 3);
            copyItem(path(0), path(1), argBool(a, 2, true), name == "copyfolder");
            return {};
        }
        if (name == "movefile" || name == "movefolder") {
            requireArgs(a, 2, 2);
            moveItem(path(0), path(1), name == "movefolder");
            return {};
        }
        if (name == "getfile" || name == "getfolder") {
            requireArgs(a, 1, 1);
            const fs::path p = path(0);
            const bool folder = name == "getfolder";
            if (folder ? !fs::is_directory(p, ec) : !fs::is_regular_file(p, ec))
                err::raise(folder ? err::PathNotFound : err::FileNotFound);
            return folder ? folderObject(p) : fileObject(p);
        }
        if (name == "getabsolutepathname") {
            requireArgs(a, 1, 1);
            // Normalized by text alone, with no links resolved: "a/../b" becomes the current
            // folder joined with "b".
            return Value::string(textOf(fs::absolute(path(0), ec).lexically_normal()));
        }
        if (name == "getfilename") {
            requireArgs(a, 1, 1);
            fs::path p = path(0);
            // A trailing separator leaves no file name; "dir/" is taken as "dir".
            if (!p.has_filename())
                p = p.parent_path();
            return Value::string(textOf(p.filename()));
        }
        if (name == "getbasename") {
            requireArgs(a, 1, 1);
            return Value::string(textOf(path(0).stem()));
        }
        if (name == "getextensionname") {
            requireArgs(a, 1, 1);
            const String ext = textOf(path(0).extension());
            // extension() keeps its dot, which is cut off: "a.tar.gz" gives "gz".
            return Value::string(ext.empty() ? ext : ext.substr(1));
        }
        if (name == "getparentfoldername") {
            requireArgs(a, 1, 1);
            fs::path p = path(0);
            if (!p.has_filename())
                p = p.parent_path();
            return Value::string(textOf(p.parent_path()));
        }
        if (name == "getdrivename") {
            requireArgs(a, 1, 1);
            return Value::string("");
        }
        if (name == "getspecialfolder") {
            requireArgs(a, 1, 1);
            if (a[0].toLong() != 2) // only the temporary folder exists here
                err::raise(err::InvalidCall);
            return folderObject(fs::temp_directory_path(ec));
        }
        if (name == "gettempname") {
            requireArgs(a, 0, 0);
            // Seeded once per process. Twenty random bits print as five hex digits between "rad"
            // and ".tmp"; the name is not checked against the disk.
            static std::mt19937 random(std::random_device{}());
            char buf[16];
            std::snprintf(buf, sizeof buf, "rad%05X.tmp",
                          static_cast<unsigned>(random() & 0xFFFFF));
            return Value::string(buf);
        }
        err::raise(err::NoSuchMember);
    }
    String typeName() const override { return u"FileSystemObject"; }
};

} // namespace

// The root object; every File, Folder, collection and stream is reached through its members.
ScriptObject* makeFileSystem()
{
    return new FileSystem;
}

} // namespace vbs
