#pragma once
// A file written so that its name only ever holds the old content or the
// whole new one. The bytes go to an unnamed file in the target's folder
// (Linux O_TMPFILE), which is flushed to disk, given a short name of a fixed
// pattern and at once renamed over the target; a crash or a kill while it is
// written leaves nothing behind. Where the file system has no unnamed files,
// a named temporary takes its place: made under a name of the save's own,
// locked, and only then given a name of the pattern, so that the next save of
// the same file removes one that a killed save left but never one that a
// live save holds. A write that
// fails, or is abandoned (an exception, an early return), leaves the old file
// as it was.
//
// A target that is a symbolic link is written through: the link stays and
// its target gets the new content. Only regular files are replaced: a folder,
// a named pipe, a device or a socket under the name is refused and left
// alone (a pipe is never opened). A file the user may not write (or has
// marked read-only) is refused rather than replaced. Every file the program
// writes, the editor's and the engine's alike, goes through this one writer.
// Standard library and POSIX only.

#include <cstddef>
#include <string>

namespace fileio {

// The file that writing path replaces: the end of its chain of symbolic
// links (relative links are resolved against their own folder), else path.
std::string writeTarget(const std::string& path);

// The sentence that refuses a file the user may not write.
std::string notWritableText(const std::string& path);
// The same refusal for a report that names the file already.
inline constexpr const char* kNotWritable = "The existing file is not writable.";

class AtomicFile {
public:
    // Prepares the new content's file; check isOpen(). An existing target
    // that is not a regular file, or not writable, leaves it closed.
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Writes all n bytes; false on failure (see error()).
    bool write(const void* data, std::size_t n);
    // Flushes the new content to disk and puts it in the target's place.
    bool commit();
    // Why the save failed, empty while nothing failed: the system's reason
    // ("No space left on device"); for a refusal (refused()) the whole
    // sentence naming the file; when the folder is the cause (folderCause())
    // a sentence saying so, with the system's reason.
    const std::string& error() const { return m_error; }
    // The target exists and is not a file this save may replace: a file the
    // user may not write, or no regular file at all.
    bool refused() const { return m_refused; }
    // The target exists and is no regular file (a folder, a named pipe, a
    // device, a socket): error() names what it is.
    bool notAFile() const { return m_notAFile; }
    // The target's folder stopped the save (it may not be written, or it is
    // not there).
    bool folderCause() const { return m_folderCause; }
    // The file cannot be saved where it is, though it may be elsewhere: its
    // folder may not be written or is gone, the file system is read-only, or
    // the folder is sticky and the file someone else's.
    bool notReplaceable() const { return m_notReplaceable; }
    // The target existed when the save began.
    bool existed() const { return m_existed; }
    // Why the save failed as a sentence for a report that names the file
    // already ("The existing file is not writable.").
    std::string reason() const;
    // The system's error number behind error(), 0 for a refusal: for a
    // caller that words a failure in its own terms (a full disk, a
    // permission).
    int errorNumber() const { return m_errno; }

private:
    bool fail(int err);
    bool failInFolder(int err);
    bool openUnnamed();
    bool openNamed();
    bool linkNamed();
    bool linkIn();
    bool failToRename(int err);

    std::string m_target;
    std::string m_folder; // the target's folder, as the path names it
    std::string m_name;   // the target's name inside its folder
    std::string m_temp;   // the temporary's name in the folder, while it has one
    int m_dir = -1;       // the target's folder
    int m_fd = -1;
    int m_lock = -1; // a copy of m_fd that holds the temporary's lock
    bool m_unnamed = false;
    bool m_committed = false;
    bool m_refused = false;
    bool m_notAFile = false;
    bool m_folderCause = false;
    bool m_notReplaceable = false;
    bool m_existed = false;
    std::string m_reason; // the nameless refusal
    std::string m_error;
    int m_errno = 0;
};

// Test seam: the steps of a save, and a function called before each one.
// When it returns an error number the step fails with it (the step's system
// call is then not made, except that a file is still closed).
enum class SaveStep { Create, Write, Sync, Link, Close, Rename, Lock, SyncFolder };
using SaveStepHook = int (*)(SaveStep);
void setSaveStepHookForTest(SaveStepHook hook);
// Test seam: saves go through a named temporary, as on a file system without
// unnamed files.
void useNamedTemporaryForTest(bool named);
// Test seam: a file the save replaces counts as another user's where its
// owner decides what the save reports.
void takeOtherUsersFilesForTest(bool others);

} // namespace fileio
