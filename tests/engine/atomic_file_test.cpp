// The one writer of every file the program saves: a save that dies half-way
// leaves nothing beside the file, any name the system accepts saves, only
// regular files are replaced, and a failure at any step of the save keeps the
// old file and says why.

#include "OwnMounts.h"
#include "TestSupport.h"

#include "engine/AtomicFile.h"

#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using fileio::AtomicFile;
using fileio::SaveStep;

std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void putContent(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every name in the folder, hidden ones too.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool save(const std::string& path, const std::string& bytes)
{
    AtomicFile file(path);
    return file.isOpen() && file.write(bytes.data(), bytes.size()) && file.commit();
}

// The step a test makes fail, and how.
SaveStep g_failing = SaveStep::Write;
int g_error = 0;

int plantedFault(SaveStep step)
{
    return step == g_failing ? g_error : 0;
}

class AtomicFileTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        fileio::useNamedTemporaryForTest(named());
        folder = data.path().toStdString() + "saves";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        fileio::setSaveStepHookForTest(nullptr);
        fileio::useNamedTemporaryForTest(false);
        fileio::takeOtherUsersFilesForTest(false);
    }
    // The file system has no unnamed files: a named temporary serves.
    bool named() const { return GetParam(); }

    // A save of bytes to target by another process, stopped where told
    // ("write": after its last write; "rename": just before the rename) and
    // killed there.
    void killSaveAt(const std::string& target, const char* stop, long bytes)
    {
        QProcess child;
        child.start(QStringLiteral(ATOMIC_SAVE_CHILD),
                    {QString::fromStdString(target), named() ? "named" : "unnamed", stop,
                     QString::number(bytes)});
        ASSERT_TRUE(child.waitForStarted());
        while (!child.canReadLine() && child.state() == QProcess::Running)
            child.waitForReadyRead(1000);
        ASSERT_EQ(child.readLine(), "ready\n") << child.readAllStandardError().toStdString();
        child.kill(); // SIGKILL: nothing of the child's own runs any more
        ASSERT_TRUE(child.waitForFinished());
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    }

    TempDataFolder data;
    std::string folder;
};

// A folder for saves whose temporaries a test chooses itself.
class AtomicFileFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = data.path().toStdString() + "saves";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        fileio::setSaveStepHookForTest(nullptr);
        fileio::useNamedTemporaryForTest(false);
        fileio::takeOtherUsersFilesForTest(false);
    }

    TempDataFolder data;
    std::string folder;
};

INSTANTIATE_TEST_SUITE_P(Temporary, AtomicFileTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

TEST_P(AtomicFileTest, ASaveKilledHalfWayLeavesTheOldFileAndNothingBesideIt)
{
    const std::string target = folder + "/big.cat";
    const std::string old(5000, 'o');
    putContent(target, old);

    killSaveAt(target, "write", 8L << 20);
    EXPECT_EQ(contentOf(target), old);
    if (!named()) { // an unnamed file goes with the process
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"big.cat"});
    }
    // Whatever a killed save left, the next save of the file removes.
    ASSERT_TRUE(save(target, "new"));
    EXPECT_EQ(contentOf(target), "new");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"big.cat"});

    // Killed at its very last step: the whole new content sits beside the
    // target for a moment, and goes at the next save.
    killSaveAt(target, "rename", 3000);
    EXPECT_EQ(contentOf(target), "new");
    ASSERT_TRUE(save(target, "newer"));
    EXPECT_EQ(contentOf(target), "newer");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"big.cat"});

    // Killed while its named temporary still has a name of its own (as it
    // keeps it to the end where the file system has no links).
    if (named()) {
        killSaveAt(target, "link", 0);
        EXPECT_EQ(namesIn(folder).size(), 2u);
        ASSERT_TRUE(save(target, "newest"));
        EXPECT_EQ(contentOf(target), "newest");
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"big.cat"});
    }
}

// A temporary that a running save holds is left alone by another save of
// the same file, which takes another name.
TEST_P(AtomicFileTest, TwoSavesOfOneFileAtOnceBothSucceed)
{
    const std::string target = folder + "/shared.pic";
    AtomicFile first(target);
    ASSERT_TRUE(first.isOpen());
    ASSERT_TRUE(first.write("first", 5));
    ASSERT_TRUE(save(target, "second"));
    EXPECT_EQ(contentOf(target), "second");
    ASSERT_TRUE(first.commit());
    EXPECT_EQ(contentOf(target), "first");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"shared.pic"});
}

TEST_P(AtomicFileTest, AnyNameTheSystemAcceptsIsSaved)
{
    std::string cjk;
    for (int k = 0; k < 85; ++k)
        cjk += "\xE5\xAD\x97"; // three bytes each: 255 in all
    for (const std::string& name : {std::string(249, 'a'), std::string(255, 'b'), cjk}) {
        SCOPED_TRACE(name.size());
        const std::string target = folder + "/" + name;
        putContent(target, "old");
        AtomicFile file(target);
        ASSERT_TRUE(file.isOpen()) << file.error();
        ASSERT_TRUE(file.write("new", 3));
        ASSERT_TRUE(file.commit()) << file.error();
        EXPECT_EQ(contentOf(target), "new");
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{name});
        std::filesystem::remove(target);
    }
}

// Named pipes, devices, sockets and folders stay what they are: the save is
// refused before anything is opened (a pipe would wait for a reader).
TEST_P(AtomicFileTest, OnlyFilesAreReplaced)
{
    struct Case {
        const char* name;
        const char* kind;
        std::function<bool(const std::string&)> make; // false: not permitted here
        mode_t type;
    };
    const Case cases[] = {
        {"pipe", "a named pipe",
         [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, S_IFIFO},
        {"null", "a device",
         [](const std::string& p) {
             // The null device's numbers; making one needs privileges.
             return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         S_IFCHR},
        {"folder", "a folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; },
         S_IFDIR},
        {"socket", "a socket",
         [](const std::string& p) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, p.c_str(), sizeof address.sun_path - 1);
             const bool bound =
                 p.size() < sizeof address.sun_path &&
                 ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);
             return bound;
         },
         S_IFSOCK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name;
        if (!c.make(path)) {
            std::printf("%s not made here (%s): not tried\n", c.name, std::strerror(errno));
            continue;
        }
        struct stat before {};
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);
        // Named itself and through a symbolic link.
        const std::string link = folder + "/link";
        std::filesystem::create_symlink(c.name, link);
        for (const std::string& given : {path, link}) {
            AtomicFile file(given);
            EXPECT_FALSE(file.isOpen());
            EXPECT_TRUE(file.refused());
            EXPECT_EQ(file.error(),
                      given + " is " + c.kind + ", not a file, so nothing was saved there");
            EXPECT_EQ(file.reason(), std::string("This is ") + c.kind +
                                         ", not a file, so nothing was saved there.");
        }
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, c.type);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        std::vector<std::string> names{"link", c.name};
        std::sort(names.begin(), names.end());
        EXPECT_EQ(namesIn(folder), names);
        std::filesystem::remove(link);
        std::filesystem::remove(path);
    }
}

// Each step of a save that fails is reported with the system's reason and
// leaves the old file byte for byte, with nothing beside it.
TEST_P(AtomicFileTest, AFailedStepIsReportedAndKeepsTheOldFile)
{
    const std::string target = folder + "/show.pic";
    putContent(target, "old");
    fileio::setSaveStepHookForTest(&plantedFault);
    const SaveStep steps[] = {SaveStep::Create, SaveStep::Write, SaveStep::Sync,
                              SaveStep::Link,   SaveStep::Close, SaveStep::Rename};
    for (const SaveStep step : steps) {
        SCOPED_TRACE(int(step));
        g_failing = step;
        g_error = EIO;
        {
            AtomicFile file(target);
            const bool saved = file.isOpen() && file.write("new", 3) && file.commit();
            EXPECT_FALSE(saved);
            EXPECT_EQ(file.error(), "Input/output error");
            EXPECT_EQ(file.reason(), "Input/output error.");
        }
        EXPECT_EQ(contentOf(target), "old");
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"show.pic"});
    }
    fileio::setSaveStepHookForTest(nullptr);
    EXPECT_TRUE(save(target, "new"));
    EXPECT_EQ(contentOf(target), "new");
}

// A folder the user may not write stops a save, and the report says that
// the folder is the cause; a file system mounted read-only says so itself.
TEST_P(AtomicFileTest, AFolderThatMayNotBeWrittenIsNamedAsTheCause)
{
    fileio::setSaveStepHookForTest(&plantedFault);
    g_failing = SaveStep::Create;
    const std::string existing = folder + "/kept.pic";
    putContent(existing, "old");
    struct Case {
        std::string path;
        int error;
        bool folderCause;
        std::string text;
    };
    const Case cases[] = {
        {existing, EACCES, true,
         "A save replaces the file and so needs a writable folder, but " + folder +
             " may not be written: Permission denied"},
        {folder + "/new.pic", EACCES, true,
         "Its folder " + folder + " may not be written: Permission denied"},
        {folder + "/new.pic", EROFS, false, std::string("Read-only file system")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g_error = c.error;
        AtomicFile file(c.path);
        EXPECT_FALSE(file.isOpen());
        EXPECT_FALSE(file.refused());
        EXPECT_EQ(file.folderCause(), c.folderCause);
        EXPECT_EQ(file.error(), c.text);
    }
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"kept.pic"});
}

// Links that lead round in a loop name no file: the save fails with the
// system's reason and the links stay.
TEST_F(AtomicFileFolder, ALoopOfLinksFailsAndStays)
{
    const std::string one = folder + "/one.pic";
    std::filesystem::create_symlink("two.pic", one);
    std::filesystem::create_symlink("one.pic", folder + "/two.pic");
    AtomicFile file(one);
    EXPECT_FALSE(file.isOpen() && file.write("new", 3) && file.commit());
    EXPECT_EQ(file.error(), "Too many levels of symbolic links");
    EXPECT_TRUE(std::filesystem::is_symlink(one));
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/two.pic"));
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"one.pic", "two.pic"}));
}

// A file that cannot be replaced where it is says why in the system's words:
// a read-only file system, or a sticky folder where only the file's owner
// may replace it. Either is told apart from a file the user may not write.
TEST_F(AtomicFileFolder, AFileThatCannotBeReplacedWhereItIsSaysWhy)
{
    // A file system of the test's own, mounted read-only once the file is on it.
    const std::string mount = folder + "/mount";
    std::filesystem::create_directories(mount);
    RUN_WITH_OWN_MOUNTS([&] {
        ASSERT_EQ(::mount("none", mount.c_str(), "tmpfs", 0, nullptr), 0) << std::strerror(errno);
        putContent(mount + "/show.pic", "old");
        ASSERT_EQ(::mount("none", mount.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
        {
            AtomicFile file(mount + "/show.pic");
            EXPECT_FALSE(file.isOpen());
            EXPECT_FALSE(file.refused());
            EXPECT_TRUE(file.notReplaceable());
            EXPECT_EQ(file.error(), "Read-only file system");
        }
        EXPECT_EQ(contentOf(mount + "/show.pic"), "old");
    });

    // Someone else's file in a sticky folder: the rename is what the system
    // refuses. Only an administrator could give a file to another user, and
    // the system would let an administrator replace it, so both the owner
    // and the refusal are planted.
    const std::string sticky = folder + "/sticky";
    std::filesystem::create_directories(sticky);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    const std::string theirs = sticky + "/theirs.pic";
    putContent(theirs, "old");
    g_failing = SaveStep::Rename;
    g_error = EPERM;
    fileio::setSaveStepHookForTest(&plantedFault);
    fileio::takeOtherUsersFilesForTest(true);
    {
        AtomicFile file(theirs);
        ASSERT_TRUE(file.isOpen()) << file.error();
        ASSERT_TRUE(file.write("new", 3));
        EXPECT_FALSE(file.commit());
        EXPECT_TRUE(file.notReplaceable());
        EXPECT_EQ(file.error(),
                  "In the folder " + sticky +
                      " only the file's owner may replace it: Operation not permitted");
    }
    // The user's own file there: the refusal is the system's reason alone.
    fileio::takeOtherUsersFilesForTest(false);
    {
        AtomicFile file(theirs);
        ASSERT_TRUE(file.isOpen()) << file.error();
        ASSERT_TRUE(file.write("new", 3));
        EXPECT_FALSE(file.commit());
        EXPECT_FALSE(file.notReplaceable());
        EXPECT_EQ(file.error(), "Operation not permitted");
    }
    EXPECT_EQ(contentOf(theirs), "old");
}

// A file system that has no unnamed files (it answers their open with
// EOPNOTSUPP) saves through a named temporary all the same.
TEST_F(AtomicFileFolder, WithoutUnnamedFilesANamedTemporaryServes)
{
    static int creates;
    creates = 0;
    fileio::setSaveStepHookForTest(
        [](SaveStep step) { return step == SaveStep::Create && creates++ == 0 ? EOPNOTSUPP : 0; });
    const std::string target = folder + "/plain.pic";
    putContent(target, "old");
    AtomicFile file(target);
    ASSERT_TRUE(file.isOpen()) << file.error();
    ASSERT_TRUE(file.write("new", 3));
    ASSERT_TRUE(file.commit()) << file.error();
    EXPECT_EQ(creates, 2); // the unnamed open, then the named one
    EXPECT_EQ(contentOf(target), "new");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"plain.pic"});
}

// The new name is synced to disk with the folder after the rename; when that
// fails, the save says so rather than report a save that may not survive a
// power cut.
TEST_P(AtomicFileTest, TheFolderIsSyncedAfterTheRenameAndItsFailureIsReported)
{
    const std::string target = folder + "/synced.pic";
    static int folderSyncs;
    folderSyncs = 0;
    fileio::setSaveStepHookForTest([](SaveStep step) {
        folderSyncs += step == SaveStep::SyncFolder;
        return 0;
    });
    ASSERT_TRUE(save(target, "first"));
    EXPECT_EQ(folderSyncs, 1);

    g_failing = SaveStep::SyncFolder;
    g_error = EIO;
    fileio::setSaveStepHookForTest(&plantedFault);
    AtomicFile file(target);
    ASSERT_TRUE(file.isOpen());
    ASSERT_TRUE(file.write("second", 6));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), "Input/output error");
}

// Two saves of one file through named temporaries, the first one held
// between creating its temporary and locking it while the second one begins;
// the first then completes while the second is still writing. Neither takes
// the other's temporary for a leftover: both succeed and the file ends whole,
// with the content of the save that finished last.
TEST_F(AtomicFileFolder, ASaveHeldBeforeItsLockLosesNothingToAnotherSave)
{
    fileio::useNamedTemporaryForTest(true);
    const std::string target = folder + "/race.pic";
    putContent(target, "old");

    // 1: the first save has created its temporary; 2: the second save has
    // created its own; 3: the first save is done.
    static std::mutex mutex;
    static std::condition_variable changed;
    static int stage;
    static std::thread::id first;
    stage = 0;
    first = std::this_thread::get_id();
    const auto advance = [](int to) {
        std::lock_guard lock(mutex);
        stage = to;
        changed.notify_all();
    };
    static auto waitFor = [](std::unique_lock<std::mutex>& lock, int until) {
        return changed.wait_for(lock, std::chrono::seconds(60), [until] { return stage >= until; });
    };
    fileio::setSaveStepHookForTest([](SaveStep step) {
        std::unique_lock lock(mutex);
        const bool isFirst = std::this_thread::get_id() == first;
        if (isFirst && step == SaveStep::Lock && stage == 0) {
            stage = 1;
            changed.notify_all();
            waitFor(lock, 2);
        } else if (!isFirst && step == SaveStep::Create) {
            waitFor(lock, 1);
        } else if (!isFirst && step == SaveStep::Write && stage == 1) {
            stage = 2;
            changed.notify_all();
            waitFor(lock, 3);
        }
        return 0;
    });

    const std::string a(3000, 'a');
    const std::string b(5000, 'b');
    bool savedB = false;
    std::thread second([&] { savedB = save(target, b); });
    const bool savedA = save(target, a);
    advance(3);
    second.join();

    EXPECT_TRUE(savedA);
    EXPECT_TRUE(savedB);
    EXPECT_EQ(contentOf(target), b);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"race.pic"});
}

} // namespace
