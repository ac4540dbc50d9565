#pragma once
// File systems of a test's own: body runs in a child process with a mount
// namespace of its own, so that it may mount (tmpfs, read-only remounts)
// whether the suite runs as an administrator or as a normal user (who gets
// a user namespace in which it is the administrator). Nothing it mounts is
// seen outside the child, and all of it goes when the child ends.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ownmounts {

inline bool writeProc(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

// In the child: a mount namespace of its own, in a user namespace of its own
// for a normal user. False when the system allows neither.
inline bool enter()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        writeProc("/proc/self/setgroups", "deny");
        if (!writeProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    // Mounts made here stay here.
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

constexpr int kNotAllowed = 77;

} // namespace ownmounts

// Runs body (with the test's EXPECTs) in such a child and reports its
// failures as the test's; skips the test where no namespace may be made.
#define RUN_WITH_OWN_MOUNTS(...)                                                                   \
    do {                                                                                           \
        std::fflush(nullptr);                                                                      \
        const pid_t child_ = ::fork();                                                             \
        ASSERT_GE(child_, 0);                                                                      \
        if (child_ == 0) {                                                                         \
            if (!ownmounts::enter())                                                               \
                ::_exit(ownmounts::kNotAllowed);                                                   \
            (__VA_ARGS__)();                                                                       \
            std::fflush(nullptr);                                                                  \
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);                                        \
        }                                                                                          \
        int status_ = 0;                                                                           \
        ASSERT_EQ(::waitpid(child_, &status_, 0), child_);                                         \
        ASSERT_TRUE(WIFEXITED(status_)) << "the child ended by signal " << WTERMSIG(status_);      \
        if (WEXITSTATUS(status_) == ownmounts::kNotAllowed)                                        \
            GTEST_SKIP() << "no mount namespace may be made here";                                 \
        EXPECT_EQ(WEXITSTATUS(status_), 0) << "the child's failures are printed above";            \
    } while (false)
