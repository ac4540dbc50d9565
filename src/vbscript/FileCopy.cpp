#include "vbscript/FileCopy.h"

#include "engine/AtomicFile.h"
#include "engine/FileKind.h"
#include "vbscript/Errors.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vbs {

bool diskFull(const std::error_code& ec)
{
    return ec == std::errc::no_space_on_device || ec == std::errc::file_too_large ||
           ec.value() == EDQUOT;
}

void raiseFileError(const std::error_code& ec, int fallback)
{
    if (diskFull(ec))
        err::raise(err::DiskFull);
    if (ec == std::errc::io_error)
        err::raise(err::DeviceIO);
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
        ec == std::errc::read_only_file_system)
        err::raise(err::PermissionDenied);
    if (ec == std::errc::no_such_file_or_directory)
        err::raise(fallback);
    if (ec == std::errc::file_exists || ec == std::errc::directory_not_empty)
        err::raise(fallback == err::PathNotFound ? err::PathFileAccess : err::FileExists);
    err::raise(fallback == err::FileNotFound ? err::PathFileAccess : fallback);
}

namespace {

std::error_code systemError(int number)
{
    return {number, std::generic_category()};
}

// What a path names, links followed; false when nothing is there.
bool statOf(const fs::path& p, struct stat& st)
{
    return ::stat(p.c_str(), &st) == 0;
}

[[noreturn]] void raiseForWriter(const fileio::AtomicFile& file)
{
    if (file.notAFile())
        err::raise(err::PathFileAccess);
    if (file.refused())
        err::raise(err::PermissionDenied);
    const int number = file.errorNumber();
    if (number == ENOENT || number == ENOTDIR)
        err::raise(err::PathNotFound);
    raiseFileError(systemError(number ? number : EIO), err::DeviceIO);
}

// Whether the writer would refuse the existing file at p (see AtomicFile):
// no regular file is replaced, nor one the user may not write.
void refuseUnlessReplaceable(const fs::path& p)
{
    struct stat st {};
    if (!statOf(p, st))
        return;
    if (!S_ISREG(st.st_mode))
        err::raise(err::PathFileAccess);
    if ((::access(p.c_str(), W_OK) != 0 && errno != EROFS) ||
        (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        err::raise(err::PermissionDenied);
}

class FdCloser {
public:
    explicit FdCloser(int fd) : m_fd(fd) {}
    ~FdCloser() { ::close(m_fd); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int m_fd;
};

// The regular file at from, read through the gate, written to target
// through the one writer. The copy takes the source's permissions, as a copy
// always did here; keepTime gives it the source's times too (a move).
void copyFileTo(const fs::path& from, const fs::path& target, bool keepTime = false)
{
    const fileio::Opened source = fileio::openForReading(from.c_str());
    if (source.kind)
        err::raise(err::PathFileAccess);
    if (source.fd < 0)
        raiseFileError(systemError(source.err), err::FileNotFound);
    FdCloser closer(source.fd);
    struct stat st {};
    if (::fstat(source.fd, &st) != 0)
        raiseFileError(systemError(errno), err::DeviceIO);

    fileio::AtomicFile file(target.string());
    if (!file.isOpen())
        raiseForWriter(file);
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(source.fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            raiseFileError(systemError(errno), err::DeviceIO);
        if (n == 0)
            break;
        if (!file.write(buffer.data(), std::size_t(n)))
            raiseForWriter(file); // the temporary goes, the target stays
    }
    if (!file.commit())
        raiseForWriter(file);
    const std::string written = fileio::writeTarget(target.string());
    ::chmod(written.c_str(), st.st_mode & 0777);
    if (keepTime) {
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(AT_FDCWD, written.c_str(), times, 0);
    }
}

// One folder or file of a folder's copy.
struct Step {
    fs::path from;
    fs::path to;
    bool folder;
};

// Every folder and file under from, looked at before anything is made: a
// folder that holds anything but files and folders is not copied at all.
// Links are followed as the copy follows them; one that leads back into a
// folder being copied would copy without end.
void planFolder(const fs::path& from, const fs::path& to, std::vector<Step>& plan,
                std::vector<std::pair<dev_t, ino_t>>& open)
{
    struct stat st {};
    if (!statOf(from, st))
        raiseFileError(systemError(errno), err::PathNotFound);
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    if (std::find(open.begin(), open.end(), id) != open.end())
        err::raise(err::PathFileAccess);
    plan.push_back({from, to, true});
    std::vector<fs::path> entries;
    std::error_code ec;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    if (ec)
        raiseFileError(ec, err::PathNotFound);
    std::sort(entries.begin(), entries.end());
    open.push_back(id);
    for (const fs::path& entry : entries) {
        struct stat est {};
        if (!statOf(entry, est))
            raiseFileError(systemError(errno), err::PathNotFound);
        if (S_ISDIR(est.st_mode))
            planFolder(entry, to / entry.filename(), plan, open);
        else if (S_ISREG(est.st_mode))
            plan.push_back({entry, to / entry.filename(), false});
        else
            err::raise(err::PathFileAccess);
    }
    open.pop_back();
}

// A folder's copy: every file whole, and on a failure what the copy made
// goes again (a file it replaced stays the whole new copy).
void copyFolderTo(const fs::path& from, const fs::path& target)
{
    std::vector<Step> plan;
    std::vector<std::pair<dev_t, ino_t>> open;
    planFolder(from, target, plan, open);
    for (const Step& step : plan) {
        struct stat st {};
        if (!statOf(step.to, st)) {
            // A link that leads nowhere would be written through.
            if (errno != ENOENT)
                raiseFileError(systemError(errno), err::PathNotFound);
            continue;
        }
        if (step.folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
            err::raise(err::PathFileAccess);
        if (!step.folder)
            refuseUnlessReplaceable(step.to);
    }
    std::vector<fs::path> made;
    try {
        for (const Step& step : plan) {
            std::error_code ec;
            if (step.folder) {
                if (fs::create_directory(step.to, step.from, ec))
                    made.push_back(step.to);
                else if (ec)
                    raiseFileError(ec, err::PathNotFound);
                continue;
            }
            const bool existed = fs::exists(step.to, ec);
            copyFileTo(step.from, step.to);
            if (!existed)
                made.push_back(step.to);
        }
    } catch (...) {
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            std::error_code ignored;
            fs::remove(*it, ignored);
        }
        throw;
    }
}

} // namespace

void copyItem(const fs::path& from, const fs::path& to, bool overwrite, bool folder)
{
    struct stat st {};
    if (!statOf(from, st))
        err::raise(folder ? err::PathNotFound : err::FileNotFound);
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        err::raise(err::PathFileAccess);
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        err::raise(folder ? err::PathNotFound : err::FileNotFound);
    std::error_code ec;
    fs::path target = to;
    const std::string t = to.string();
    if (!t.empty() && (t.back() == '/' || (fs::is_directory(to, ec) && !folder)))
        target = to / from.filename();
    if (!overwrite && fs::exists(target, ec))
        err::raise(err::FileExists);
    // A file or folder copied onto itself.
    if (fileio::sameFile(from.string(), target.string()))
        err::raise(err::PathFileAccess);
    if (folder)
        copyFolderTo(from, target);
    else
        copyFileTo(from, target);
}

void moveItem(const fs::path& from, const fs::path& to, bool folder)
{
    std::error_code ec;
    if (folder ? !fs::is_directory(from, ec) : !fs::exists(from, ec))
        err::raise(folder ? err::PathNotFound : err::FileNotFound);
    fs::path target = to;
    const std::string t = to.string();
    if (!t.empty() && (t.back() == '/' || fs::is_directory(to, ec)))
        target = to / from.filename();
    if (fs::exists(target, ec))
        err::raise(err::FileExists);
    fs::rename(from, target, ec);
    if (!ec)
        return;
    if (ec.value() != EXDEV)
        raiseFileError(ec, err::PathNotFound);
    // Another file system: a copy, and the original goes only once the copy
    // is whole.
    struct stat st {};
    if (!statOf(from, st))
        raiseFileError(systemError(errno), err::PathNotFound);
    if (S_ISDIR(st.st_mode)) {
        copyFolderTo(from, target);
        fs::remove_all(from, ec);
        if (ec)
            raiseFileError(ec, err::PathNotFound);
        return;
    }
    if (!S_ISREG(st.st_mode))
        err::raise(err::PathFileAccess);
    copyFileTo(from, target, true);
    if (::unlink(from.c_str()) != 0) {
        // The file stays where it was, and only there.
        const int number = errno;
        ::unlink(fileio::writeTarget(target.string()).c_str());
        raiseFileError(systemError(number), err::PathNotFound);
    }
}

} // namespace vbs
