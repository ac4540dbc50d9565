#pragma once
// Paths from outside, looked at for what they are before anything is done
// with them: reading and writing open nothing but a regular file and never
// wait (a named pipe without a writer, or without a reader, would hold the
// program in the kernel), a read takes no more than its limit, and two
// paths are one file when they lead to the same device and inode, whatever
// links, "..", or relative spellings lie between. Standard library and POSIX
// only.

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace fileio {

// What a mode that is no regular file names ("a named pipe", "a device"),
// for sentences that refuse it.
const char* kindOf(mode_t mode);

// A file opened: fd (-1 on failure) and why it failed: err, the system's
// error number, or kind, what the path is when it is no file.
struct Opened {
    int fd = -1;
    int err = 0;
    const char* kind = nullptr;
};
using ReadOpen = Opened;
// Opens path for reading. Anything but a regular file is refused without
// waiting on it, and stays as it was (a folder with EISDIR).
Opened openForReading(const char* path);
// Opens path for writing; flags adds O_CREAT, O_TRUNC or O_APPEND, mode is
// that of a file made. The same refusal as for reading: a pipe, a device or
// a socket under the name is neither waited on nor written.
Opened openForWriting(const char* path, int flags, mode_t mode = 0666);

// A whole file read through openForReading, at most limit bytes of it: a
// file that holds more is refused as tooLarge after reading limit + 1 bytes,
// whatever size it claims.
struct ReadAll {
    std::string bytes;
    int err = 0;
    const char* kind = nullptr;
    bool tooLarge = false;
    bool ok() const { return err == 0 && !kind && !tooLarge; }
};
ReadAll readAtMost(const char* path, std::size_t limit);

// The refusal of something that is no file, for a report that names it.
std::string notAFileText(const std::string& path, const char* kind);
// The same for a report that names the file already.
std::string notAFileReason(const char* kind);

// Whether two paths name one file: the same existing file, or the same name
// in the same folder for one that does not exist yet. Symbolic links are
// followed (a link to a missing file names the file it would create).
bool sameFile(const std::string& a, const std::string& b);

} // namespace fileio
