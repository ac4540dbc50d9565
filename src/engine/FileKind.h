#pragma once
// Paths from outside, looked at for what they are before anything is done
// with them: reading opens nothing but a regular file and never waits (a
// named pipe without a writer would hold the program in the kernel), and two
// paths are one file when they lead to the same device and inode, whatever
// links, "..", or relative spellings lie between. Standard library and POSIX
// only.

#include <string>
#include <sys/types.h>

namespace fileio {

// What a mode that is no regular file names ("a named pipe", "a device"),
// for sentences that refuse it.
const char* kindOf(mode_t mode);

// A file opened for reading: fd (-1 on failure) and why it failed: err, the
// system's error number, or kind, what the path is when it is no file.
struct ReadOpen {
    int fd = -1;
    int err = 0;
    const char* kind = nullptr;
};
// Opens path for reading. Anything but a regular file is refused without
// waiting on it, and stays as it was (a folder with EISDIR).
ReadOpen openForReading(const char* path);

// The refusal of something that is no file, for a report that names it.
std::string notAFileText(const std::string& path, const char* kind);
// The same for a report that names the file already.
std::string notAFileReason(const char* kind);

// Whether two paths name one file: the same existing file, or the same name
// in the same folder for one that does not exist yet. Symbolic links are
// followed (a link to a missing file names the file it would create).
bool sameFile(const std::string& a, const std::string& b);

} // namespace fileio
