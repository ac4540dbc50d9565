#include "engine/FileIo.h"

#include "engine/FileMode.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvern {

bool validPath(const char* path)
{
    return path && path[0] != '\0' && ::strnlen(path, PATH_MAX) < PATH_MAX;
}

bool readWholeFile(const char* path, std::vector<std::uint8_t>& bytes, std::string& error,
                   std::size_t maxBytes)
{
    if (!validPath(path)) {
        error = "No valid file name was given.";
        return false;
    }
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("The file could not be opened: ") + std::strerror(errno) + ".";
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "The path does not name a readable file.";
        return false;
    }
    if (std::uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        error = "The file is too large.";
        return false;
    }
    std::vector<std::uint8_t> data(std::size_t(st.st_size));
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t k = ::read(fd, data.data() + done, data.size() - done);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            break;
        done += std::size_t(k);
    }
    ::close(fd);
    if (done != data.size()) {
        error = "The file could not be read to its end.";
        return false;
    }
    bytes.swap(data);
    return true;
}

bool writeFileAtomic(const char* path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    if (!validPath(path)) {
        error = "No valid file name was given.";
        return false;
    }
    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = std::string("The file could not be created: ") + std::strerror(errno) + ".";
        return false;
    }
    ::fchmod(fd, fileio::replacementMode(path));
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t k = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            ok = false;
        else
            done += std::size_t(k);
    }
    if (::close(fd) != 0)
        ok = false;
    if (ok && std::rename(temp.c_str(), path) != 0)
        ok = false;
    if (!ok) {
        error = std::string("The file could not be written: ") + std::strerror(errno) + ".";
        ::unlink(temp.c_str());
    }
    return ok;
}

} // namespace halvern
