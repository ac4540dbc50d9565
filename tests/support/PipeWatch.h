#pragma once
// Special files under a name where a file is expected, for tests of the
// readers and writers: a named pipe, a device, and a watch that keeps a
// reader or a writer which waits on a pipe from hanging the test (after a
// while the other end comes and goes, so the reader sees an empty pipe, the
// writer's bytes are taken, and the test fails instead).

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// A named pipe at path; false when the system does not let us make one.
inline bool makePipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

// A null device at path (its numbers); making one needs privileges.
inline bool makeNullDevice(const QString& path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

// Whether path still is what mode names (S_IFIFO, S_IFCHR).
inline bool isStill(const QString& path, mode_t type)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

// Runs call; true when it came back without having to be released from a
// wait on the pipe at pipePath.
inline bool returnsWithoutWaitingOn(const QString& pipePath, const std::function<void()>& call)
{
    std::atomic<bool> done{false};
    std::atomic<bool> released{false};
    const QByteArray pipe = QFile::encodeName(pipePath);
    std::thread watch([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        while (!done) {
            // Both ends at once: a reader waiting in its open gets a writer,
            // a writer gets a reader, whose bytes are drained here.
            const int fd = ::open(pipe.constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0) {
                released = true;
                char sink[4096];
                while (::read(fd, sink, sizeof sink) > 0) {
                }
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // A writer released late writes to a pipe that lost its reader again.
    const auto oldPipeSignal = ::signal(SIGPIPE, SIG_IGN);
    call();
    done = true;
    watch.join();
    ::signal(SIGPIPE, oldPipeSignal);
    return !released;
}
