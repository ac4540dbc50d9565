#include "engine/FileKind.h"

#include "engine/AtomicFile.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "something other";
}

std::string notAFileText(const std::string& path, const char* kind)
{
    return path + " is " + kind + ", not a file, so nothing was opened.";
}

std::string notAFileReason(const char* kind)
{
    return std::string("This is ") + kind + ", not a file, so nothing was opened.";
}

namespace {

// Opens path with flags, refusing anything but a regular file before it can
// wait: what the name leads to is looked at first, so that a device is not
// even opened (some act on open); the open itself cannot wait either, for
// what may have been put under the name meanwhile, and what it opened is
// looked at again before it may wait from then on.
Opened openRegular(const char* path, int flags, mode_t mode)
{
    Opened r;
    struct stat st {};
    if (::stat(path, &st) == 0) {
        if (S_ISDIR(st.st_mode)) { // the system's own words say it well
            r.err = EISDIR;
            return r;
        }
        if (!S_ISREG(st.st_mode)) {
            r.kind = kindOf(st.st_mode);
            return r;
        }
    } else if (errno != ENOENT || !(flags & O_CREAT)) {
        r.err = errno;
        return r;
    }
    const int fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        // A pipe without a reader, put there since the look above.
        r.err = errno;
        if (r.err == ENXIO && ::stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
            r.err = 0;
            r.kind = kindOf(st.st_mode);
        }
        return r;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            r.kind = kindOf(st.st_mode);
        ::close(fd);
        return r;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0)
        ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    r.fd = fd;
    return r;
}

} // namespace

Opened openForReading(const char* path)
{
    return openRegular(path, O_RDONLY, 0);
}

Opened openForWriting(const char* path, int flags, mode_t mode)
{
    return openRegular(path, O_WRONLY | (flags & (O_CREAT | O_TRUNC | O_APPEND)), mode);
}

ReadAll readAtMost(const char* path, std::size_t limit)
{
    ReadAll r;
    const Opened opened = openForReading(path);
    if (opened.fd < 0) {
        r.err = opened.err;
        r.kind = opened.kind;
        return r;
    }
    // One byte past the limit tells a file that is too large; the size the
    // file claims is not trusted to stop the read.
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const std::size_t want = std::min(sizeof chunk, limit + 1 - bytes.size());
        const ssize_t n = ::read(opened.fd, chunk, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.err = errno;
            break;
        }
        if (n == 0)
            break;
        bytes.append(chunk, std::size_t(n));
        if (bytes.size() > limit) {
            r.tooLarge = true;
            break;
        }
    }
    ::close(opened.fd);
    if (r.ok())
        r.bytes.swap(bytes);
    return r;
}

namespace {

struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    std::string name; // empty for an existing file, else its name in the folder
    bool valid = false;
};

Identity identityOf(const std::string& path)
{
    Identity id;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        id.dev = st.st_dev;
        id.ino = st.st_ino;
        id.valid = true;
        return id;
    }
    // A file not there yet: the folder it would be made in, and its name
    // there (through a dangling link, the name the link leads to).
    const std::string target = writeTarget(path);
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : target.substr(0, slash);
    id.name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (id.name.empty() || ::stat(folder.c_str(), &st) != 0)
        return id;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.valid = true;
    return id;
}

} // namespace

bool sameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    const Identity x = identityOf(a);
    const Identity y = identityOf(b);
    if (!x.valid || !y.valid)
        return a == b;
    return x.dev == y.dev && x.ino == y.ino && x.name == y.name;
}

} // namespace fileio
