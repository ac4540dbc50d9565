#pragma once
// Copies and moves of the script's file objects, and the script errors that
// failed file operations raise. A copy is written through the program's one
// atomic writer, so that its target is the whole copy or stays as it was;
// only regular files are read or written, and anything else under a name (a
// named pipe, a device, a socket) is refused before anything is made.

#include <filesystem>
#include <system_error>

namespace vbs {

// The script error for a failed file operation: a full disk, a permission,
// an I/O error, else fallback (a missing file or path).
[[noreturn]] void raiseFileError(const std::error_code& ec, int fallback);
bool diskFull(const std::error_code& ec);

// CopyFile (folder false) and CopyFolder: from into to, or into the folder
// to names when it ends in a separator (for a file also when it is a folder).
void copyItem(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite,
              bool folder);
// MoveFile and MoveFolder; across file systems the item is copied as above,
// then removed where it was.
void moveItem(const std::filesystem::path& from, const std::filesystem::path& to, bool folder);

} // namespace vbs
