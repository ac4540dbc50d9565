#include "engine/FileIo.h"

#include "engine/AtomicFile.h"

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
        error = S_ISDIR(st.st_mode)
                    ? std::string("The file could not be opened: ") + std::strerror(EISDIR) + "."
                    : "The path does not name a readable file.";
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
    fileio::AtomicFile file(path);
    if (!file.isOpen()) {
        error = "The file could not be created: " + file.error() + ".";
        return false;
    }
    if (!file.write(bytes.data(), bytes.size()) || !file.commit()) {
        error = "The file could not be written: " + file.error() + ".";
        return false;
    }
    return true;
}

} // namespace halvern
