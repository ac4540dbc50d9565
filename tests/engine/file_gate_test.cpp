// The one gate every open of a user's path goes through: nothing but a
// regular file is opened, for reading or for writing, nothing waits on a
// pipe, a read stops at its limit whatever size a file claims, a link is
// followed to its file, and two names are one file by device and inode.

#include "OwnMounts.h"
#include "PipeWatch.h"

#include "engine/FileKind.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileGate : public ::testing::Test {
protected:
    std::string path(const char* name) const { return m_dir.filePath(name).toStdString(); }
    static void put(const std::string& p, const std::string& text)
    {
        std::ofstream(p, std::ios::binary) << text;
    }

    QTemporaryDir m_dir;
};

// Read, made, emptied or added to: the pipe answers at once for what it is,
// and stays a pipe.
TEST_F(FileGate, NoOpenWaitsOnAPipe)
{
    const std::string pipe = path("pipe");
    ASSERT_TRUE(makePipe(QString::fromStdString(pipe)));
    struct Case {
        const char* what;
        std::function<fileio::Opened()> open;
    };
    const Case cases[] = {
        {"read", [&] { return fileio::openForReading(pipe.c_str()); }},
        {"write", [&] { return fileio::openForWriting(pipe.c_str(), O_CREAT | O_TRUNC); }},
        {"append", [&] { return fileio::openForWriting(pipe.c_str(), O_CREAT | O_APPEND); }},
        {"whole read",
         [&] {
             const fileio::ReadAll r = fileio::readAtMost(pipe.c_str(), 100);
             return fileio::Opened{-1, r.err, r.kind};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fileio::Opened opened;
        EXPECT_TRUE(
            returnsWithoutWaitingOn(QString::fromStdString(pipe), [&] { opened = c.open(); }));
        EXPECT_EQ(opened.fd, -1);
        EXPECT_STREQ(opened.kind, "a named pipe");
        EXPECT_TRUE(isStill(QString::fromStdString(pipe), S_IFIFO));
    }
}

// A device (here through a link, as a settings file might be) is refused
// before anything is read: /dev/zero would never end. A regular file is
// read to its end even where it claims no size (/proc), and up to its limit.
TEST_F(FileGate, AReadStopsAtItsLimitWhateverTheFileClaims)
{
    const std::string zero = path("zero.ini");
    std::filesystem::create_symlink("/dev/zero", zero);
    const fileio::ReadAll device = fileio::readAtMost(zero.c_str(), 1 << 20);
    EXPECT_STREQ(device.kind, "a device");
    EXPECT_TRUE(device.bytes.empty());

    const fileio::ReadAll status = fileio::readAtMost("/proc/self/status", 1 << 20);
    EXPECT_TRUE(status.ok());
    EXPECT_NE(status.bytes.find("Pid:"), std::string::npos);

    const std::string file = path("ten");
    put(file, "0123456789");
    EXPECT_EQ(fileio::readAtMost(file.c_str(), 10).bytes, "0123456789");
    const fileio::ReadAll over = fileio::readAtMost(file.c_str(), 9);
    EXPECT_TRUE(over.tooLarge);
    EXPECT_TRUE(over.bytes.empty());
}

// A symbolic link opens the file it leads to, for reading and for writing;
// a file made through a link that leads nowhere yet is made where it leads.
TEST_F(FileGate, ALinkOpensItsFile)
{
    const std::string file = path("show.pic");
    put(file, "old");
    std::filesystem::create_symlink("show.pic", path("link.pic"));
    EXPECT_EQ(fileio::readAtMost(path("link.pic").c_str(), 100).bytes, "old");

    const fileio::Opened w = fileio::openForWriting(path("link.pic").c_str(), O_APPEND);
    ASSERT_GE(w.fd, 0) << w.err;
    ASSERT_EQ(::write(w.fd, "+", 1), 1);
    ::close(w.fd);
    EXPECT_EQ(fileio::readAtMost(file.c_str(), 100).bytes, "old+");

    std::filesystem::create_symlink("new.pic", path("ahead.pic"));
    const fileio::Opened made = fileio::openForWriting(path("ahead.pic").c_str(), O_CREAT);
    ASSERT_GE(made.fd, 0) << made.err;
    ::close(made.fd);
    EXPECT_TRUE(std::filesystem::is_regular_file(path("new.pic")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("ahead.pic")));

    // Without O_CREAT nothing is made; a folder says so in the system's words.
    EXPECT_EQ(fileio::openForWriting(path("none").c_str(), 0).err, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(path("none")));
    EXPECT_EQ(fileio::openForReading(m_dir.path().toUtf8().constData()).err, EISDIR);
}

// Two file systems number their files alike: the first file on each fresh
// tmpfs has the same inode. The same name on each is two files all the same.
TEST_F(FileGate, TwoFileSystemsWithTheSameInodeAreTwoFiles)
{
    const std::string one = path("one");
    const std::string two = path("two");
    std::filesystem::create_directories(one);
    std::filesystem::create_directories(two);
    RUN_WITH_OWN_MOUNTS([&] {
        ASSERT_EQ(::mount("none", one.c_str(), "tmpfs", 0, nullptr), 0) << std::strerror(errno);
        ASSERT_EQ(::mount("none", two.c_str(), "tmpfs", 0, nullptr), 0) << std::strerror(errno);
        put(one + "/show.pic", "a");
        put(two + "/show.pic", "b");
        struct stat a {
        }, b{};
        ASSERT_EQ(::stat((one + "/show.pic").c_str(), &a), 0);
        ASSERT_EQ(::stat((two + "/show.pic").c_str(), &b), 0);
        ASSERT_EQ(a.st_ino, b.st_ino) << "the fixture needs one inode on both";
        EXPECT_FALSE(fileio::sameFile(one + "/show.pic", two + "/show.pic"));
        // Their folders, and a file not made yet in each, likewise.
        EXPECT_FALSE(fileio::sameFile(one, two));
        EXPECT_FALSE(fileio::sameFile(one + "/new.pic", two + "/new.pic"));
        EXPECT_TRUE(fileio::sameFile(one + "/show.pic", one + "/../one/show.pic"));
    });
}

} // namespace
