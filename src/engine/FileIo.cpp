#include "engine/FileIo.h"

#include "engine/AtomicFile.h"
#include "engine/ErrorReason.h"
#include "engine/FileKind.h"

#include <algorithm>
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

FileReader::~FileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileReader::open(const char* path, std::string& error, std::size_t maxBytes)
{
    if (!validPath(path)) {
        error = "No valid file name was given.";
        return false;
    }
    // Nothing but a regular file is opened, and nothing waits: a named pipe
    // without a writer would hold the program for good.
    const fileio::ReadOpen opened = fileio::openForReading(path);
    if (opened.fd < 0) {
        error = opened.kind ? fileio::notAFileReason(opened.kind)
                            : std::string("The file could not be opened: ") +
                                  fileio::errorReason(opened.err) + ".";
        return false;
    }
    const int fd = opened.fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::string("The file could not be opened: ") + fileio::errorReason(errno) + ".";
        ::close(fd);
        return false;
    }
    if (std::uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        error = "The file is too large.";
        return false;
    }
    m_fd = fd;
    m_size = std::size_t(st.st_size);
    return true;
}

std::size_t FileReader::read(std::size_t pos, std::uint8_t* out, std::size_t n) const
{
    std::size_t done = 0;
    while (m_fd >= 0 && done < n) {
        const ssize_t k = ::pread(m_fd, out + done, n - done, off_t(pos + done));
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            break;
        done += std::size_t(k);
    }
    return done;
}

const std::uint8_t* FileReader::at(std::size_t pos, std::size_t n)
{
    if (m_fd < 0 || n > kChunk || pos > m_size || n > m_size - pos)
        return nullptr;
    if (pos < m_bufferStart || pos + n > m_bufferStart + m_bufferLength) {
        m_buffer.resize(kChunk);
        m_bufferStart = pos;
        m_bufferLength = read(pos, m_buffer.data(), std::min(kChunk, m_size - pos));
        if (m_bufferLength < n)
            return nullptr;
    }
    return m_buffer.data() + (pos - m_bufferStart);
}

bool readWholeFile(const char* path, std::vector<std::uint8_t>& bytes, std::string& error,
                   std::size_t maxBytes)
{
    FileReader file;
    if (!file.open(path, error, maxBytes))
        return false;
    return file.readAll(bytes, error);
}

bool FileReader::readAll(std::vector<std::uint8_t>& bytes, std::string& error) const
{
    std::vector<std::uint8_t> data(m_size);
    if (read(0, data.data(), data.size()) != data.size()) {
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
        // The engine's caller puts the path before what it reports.
        error = file.refused() || file.folderCause() ? file.reason()
                : file.existed() ? "The file could not be saved: " + file.reason()
                                 : "The file could not be created: " + file.reason();
        return false;
    }
    if (!file.write(bytes.data(), bytes.size()) || !file.commit()) {
        error = "The file could not be written: " + file.reason();
        return false;
    }
    return true;
}

} // namespace halvern
