#include "engine/AtomicFile.h"

#include "engine/ErrorReason.h"
#include "engine/FileKind.h"
#include "engine/FileMode.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

namespace {

SaveStepHook g_stepHook = nullptr;
bool g_namedOnly = false;
// Test seam: every file counts as another user's where it is asked whose
// it is (a normal user cannot make one).
bool g_othersFiles = false;

// The result of a step's system call, or the failure a test planted in it
// (the call is then not made).
template <typename Call> auto stepCall(SaveStep step, Call call) -> decltype(call())
{
    if (const int err = g_stepHook ? g_stepHook(step) : 0) {
        errno = err;
        return -1;
    }
    return call();
}

// Names the temporary may take in the target's folder. Two saves of one file
// at the same time each take their own.
constexpr int kTemporaryNames = 8;

// The temporary's name: short and of a fixed length whatever the target's
// (any name the system accepts can be saved), and the same for every save
// of one file, so that the next save finds what a killed one left.
std::string temporaryName(const std::string& target, int index)
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const unsigned char c : target) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char name[48];
    std::snprintf(name, sizeof name, ".vextor-save-%016llx-%d",
                  static_cast<unsigned long long>(hash), index);
    return name;
}

// Every save holds a lock on its temporary for as long as the temporary has
// a name; one that nobody holds was left by a save that died, and goes.
bool removeIfLeftBehind(int dir, const std::string& name)
{
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat held {};
    struct stat named {};
    bool removed = false;
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        removed = ::unlinkat(dir, name.c_str(), 0) == 0;
    ::close(fd);
    return removed;
}

// Gives the unnamed file behind fd the name in dir: directly where the
// process may, else through its entry in /proc.
bool linkUnnamed(int fd, int dir, const std::string& name)
{
    if (::linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, proc, dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// A name of this save's own, which no other save takes for a leftover.
std::string ownTemporaryName()
{
    static std::atomic<unsigned> next{0};
    char name[48];
    std::snprintf(name, sizeof name, ".vextor-own-%ld-%u", long(::getpid()), next++);
    return name;
}

// Own-name temporaries whose save died before its temporary took a name of
// the pattern, or on a file system without links, where a save keeps its own
// name to the end. Only those of processes that are gone, and that nobody
// holds, are taken: a live save may not have locked its own yet.
void removeOwnLeftovers(int dir)
{
    const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return;
    }
    std::vector<std::string> gone;
    while (const dirent* entry = ::readdir(folder)) {
        long pid = 0;
        unsigned index = 0;
        char end = 0;
        if (std::sscanf(entry->d_name, ".vextor-own-%ld-%u%c", &pid, &index, &end) == 2 &&
            pid > 0 && pid != long(::getpid()) && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            gone.emplace_back(entry->d_name);
    }
    ::closedir(folder);
    for (const std::string& name : gone)
        removeIfLeftBehind(dir, name);
}

// Why folder, which could not be opened as a folder (ENOTDIR), is none: the
// first part of it that is something else ("a file"), and what that is; an
// empty part when there is none any more.
std::pair<std::string, std::string> notAFolder(const std::string& folder)
{
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        struct stat st {};
        if (::stat(part.c_str(), &st) != 0)
            break;
        if (!S_ISDIR(st.st_mode))
            return {part, S_ISREG(st.st_mode) ? "a file" : kindOf(st.st_mode)};
        if (end == std::string::npos)
            break;
    }
    return {};
}

} // namespace

void setSaveStepHookForTest(SaveStepHook hook)
{
    g_stepHook = hook;
}

void useNamedTemporaryForTest(bool named)
{
    g_namedOnly = named;
}

void takeOtherUsersFilesForTest(bool others)
{
    g_othersFiles = others;
}

std::string writeTarget(const std::string& path)
{
    std::string current = path;
    // As many links as the system itself follows; a loop ends there and
    // fails when the file is created.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0)
            break;
        const std::string link(buffer, std::size_t(n));
        if (link.front() == '/') {
            current = link;
        } else {
            const auto slash = current.rfind('/');
            current = slash == std::string::npos ? link : current.substr(0, slash + 1) + link;
        }
    }
    return current;
}

std::string notWritableText(const std::string& path)
{
    return "Existing file " + path + " is not writable";
}

AtomicFile::AtomicFile(const std::string& path) : m_target(writeTarget(path))
{
    const auto slash = m_target.rfind('/');
    m_folder = slash == std::string::npos ? std::string(".")
               : slash == 0               ? std::string("/")
                                          : m_target.substr(0, slash);
    m_name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);

    // Looked at before anything is opened: a named pipe must not be opened
    // for writing (that waits for a reader), and only files are replaced.
    struct stat st {};
    const bool exists = ::stat(m_target.c_str(), &st) == 0;
    if (!exists && errno == ELOOP) {
        // Links that lead round in a loop: no file to write, and the links
        // stay as they are.
        fail(ELOOP);
        return;
    }
    if (exists) {
        m_existed = true;
        if (!S_ISREG(st.st_mode)) {
            const std::string what = std::string(kindOf(st.st_mode)) + ", not a file, so nothing "
                                                                       "was saved there";
            m_refused = m_notAFile = true;
            m_error = path + " is " + what;
            m_reason = "This is " + what + ".";
            return;
        }
        // Renaming over the file would replace what its owner protected (the
        // folder may well be writable). A file without any write permission
        // is taken as marked read-only even for a user whom the system lets
        // write everything.
        if (::access(m_target.c_str(), W_OK) != 0 && errno == EROFS) {
            // The whole file system is read-only: the file itself is as
            // writable as it ever was, and another place may take it.
            m_notReplaceable = true;
            fail(EROFS);
            return;
        }
        if (::access(m_target.c_str(), W_OK) != 0 ||
            (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            m_refused = true;
            m_error = notWritableText(path);
            m_reason = kNotWritable;
            return;
        }
    }
    if (m_name.empty()) {
        fail(EISDIR);
        return;
    }
    m_dir = ::open(m_folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_dir < 0) {
        // A folder moved away while its file was open: the file may still
        // be saved elsewhere.
        if (errno == ENOENT || errno == ENOTDIR) {
            m_folderCause = m_notReplaceable = true;
            m_errno = errno;
            // A file where the folder should be is named as what it is.
            const auto [part, what] =
                m_errno == ENOTDIR ? notAFolder(m_folder) : std::pair<std::string, std::string>();
            m_error = "Its folder " + m_folder +
                      (part.empty() ? " does not exist"
                       : part == m_folder
                           ? " is " + what + ", not a folder"
                           : " does not exist: " + part + " is " + what + ", not a folder");
            return;
        }
        fail(errno);
        return;
    }
    // Unnamed files need Linux 3.11 and a file system that has them; linking
    // one in goes through /proc for an unprivileged process.
    if (g_namedOnly || ::access("/proc/self/fd", X_OK) != 0 || !openUnnamed())
        if (m_error.empty())
            openNamed();
    if (m_fd < 0)
        return;
    // Held while the temporary has a name of the pattern (see
    // removeIfLeftBehind); a copy of the descriptor keeps it after the file
    // is closed.
    m_lock = ::dup(m_fd);
    const bool locked = m_lock >= 0 && stepCall(SaveStep::Lock, [this] {
                                           return ::flock(m_lock, LOCK_EX | LOCK_NB);
                                       }) == 0;
    // A named temporary takes the pattern's name only now that it is locked.
    if (!m_unnamed && locked && !linkNamed()) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    // Someone else's file stays theirs where the system lets it (an
    // administrator saving it, or a group the user belongs to); the mode
    // goes on after the owner, as a change of owner clears some of its bits.
    if (m_existed && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
        ::fchown(m_fd, st.st_uid, st.st_gid) != 0)
        (void)::fchown(m_fd, uid_t(-1), st.st_gid);
    ::fchmod(m_fd, replacementMode(m_target.c_str()));
}

AtomicFile::~AtomicFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Removed before the lock goes, so that no other save takes it meanwhile.
    if (!m_committed && !m_temp.empty())
        ::unlinkat(m_dir, m_temp.c_str(), 0);
    if (m_lock >= 0)
        ::close(m_lock);
    if (m_dir >= 0)
        ::close(m_dir);
}

bool AtomicFile::openUnnamed()
{
    m_fd = stepCall(SaveStep::Create, [this] {
        return ::openat(m_dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    });
    if (m_fd >= 0) {
        m_unnamed = true;
        return true;
    }
    // A file system (or kernel) without unnamed files: a named temporary.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
        return false;
    return failInFolder(errno);
}

bool AtomicFile::openNamed()
{
    // First under a name of this save's own: another save that finds a
    // temporary of the pattern before it is locked would take it for one
    // that a killed save left, and remove it.
    removeOwnLeftovers(m_dir);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string name = ownTemporaryName();
        m_fd = stepCall(SaveStep::Create, [&] {
            return ::openat(m_dir, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
        });
        if (m_fd >= 0) {
            m_temp = name;
            return true;
        }
        if (errno != EEXIST)
            return failInFolder(errno);
    }
    return fail(EEXIST);
}

bool AtomicFile::linkNamed()
{
    for (int index = 0; index < kTemporaryNames; ++index) {
        const std::string name = temporaryName(m_name, index);
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (stepCall(SaveStep::Link, [&] {
                    return ::linkat(m_dir, m_temp.c_str(), m_dir, name.c_str(), 0);
                }) == 0) {
                ::unlinkat(m_dir, m_temp.c_str(), 0);
                m_temp = name;
                return true;
            }
            if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK)
                return true; // no links here: the save keeps its own name
            if (errno != EEXIST)
                return fail(errno);
            if (attempt > 0 || !removeIfLeftBehind(m_dir, name))
                break;
        }
    }
    return true; // every name of the pattern is taken: its own name serves
}

bool AtomicFile::failToRename(int err)
{
    m_errno = err;
    // In a sticky folder (such as /tmp) only a file's owner may replace it.
    struct stat folder {};
    struct stat target {};
    if (err == EPERM && ::fstat(m_dir, &folder) == 0 && (folder.st_mode & S_ISVTX) &&
        ::fstatat(m_dir, m_name.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0 &&
        (target.st_uid != ::geteuid() || g_othersFiles)) {
        m_notReplaceable = true;
        m_error = "In the folder " + m_folder +
                  " only the file's owner may replace it: " + errorReason(err);
        return false;
    }
    return fail(err);
}

bool AtomicFile::failInFolder(int err)
{
    m_errno = err;
    if (err == EROFS)
        m_notReplaceable = true;
    if (err == EACCES || err == EPERM) {
        m_folderCause = m_notReplaceable = true;
        m_error =
            (m_existed ? "A save replaces the file and so needs a writable folder, but " + m_folder
                       : "Its folder " + m_folder) +
            " may not be written: " + errorReason(err);
        return false;
    }
    return fail(err);
}

std::string AtomicFile::reason() const
{
    if (m_refused)
        return m_reason;
    if (m_error.empty())
        return {};
    return m_error + (m_error.back() == '.' ? "" : ".");
}

bool AtomicFile::fail(int err)
{
    if (m_error.empty()) {
        m_error = errorReason(err);
        m_errno = err;
    }
    return false;
}

bool AtomicFile::write(const void* data, std::size_t n)
{
    if (m_fd < 0)
        return false;
    const auto* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t k = stepCall(SaveStep::Write, [&] { return ::write(m_fd, p, n); });
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0)
            return fail(errno);
        if (k == 0)
            return fail(ENOSPC);
        p += k;
        n -= std::size_t(k);
    }
    return true;
}

bool AtomicFile::linkIn()
{
    for (int index = 0; index < kTemporaryNames; ++index) {
        const std::string name = temporaryName(m_name, index);
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (stepCall(SaveStep::Link, [&] { return linkUnnamed(m_fd, m_dir, name) ? 0 : -1; }) ==
                0) {
                m_temp = name;
                return true;
            }
            if (errno != EEXIST)
                return fail(errno);
            if (attempt > 0 || !removeIfLeftBehind(m_dir, name))
                break;
        }
    }
    m_error = "Other saves of the file are under way";
    return false;
}

bool AtomicFile::commit()
{
    if (m_fd < 0 || !m_error.empty())
        return false;
    // On disk before the rename: after a crash the name holds either the old
    // content or the whole new one.
    if (stepCall(SaveStep::Sync, [this] { return ::fsync(m_fd); }) != 0)
        return fail(errno);
    // The unnamed file gets its name only now, just before it replaces the
    // target: a kill in between leaves a temporary that the next save of the
    // file removes.
    if (m_unnamed && !linkIn())
        return false;
    const int fd = m_fd;
    m_fd = -1;
    const int closed = ::close(fd); // closed whatever a test plants
    if (stepCall(SaveStep::Close, [closed] { return closed; }) != 0)
        return fail(errno);
    if (stepCall(SaveStep::Rename,
                 [this] { return ::renameat(m_dir, m_temp.c_str(), m_dir, m_name.c_str()); }) != 0)
        return failToRename(errno);
    m_committed = true;
    m_temp.clear();
    // The new name on disk too, or a power cut may bring back the old file.
    // The folder's own descriptor is only a path (O_PATH), which cannot be
    // synced: the folder is opened for it. A folder the user may not read,
    // or a file system that cannot sync folders (EINVAL), has it soon.
    const int dir = ::openat(m_dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno == EACCES || fail(errno);
    const int synced = stepCall(SaveStep::SyncFolder, [dir] { return ::fsync(dir); });
    const int err = errno;
    ::close(dir);
    if (synced != 0 && err != EINVAL)
        return fail(err);
    return true;
}

} // namespace fileio
