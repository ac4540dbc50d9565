// Scripting.FileSystemObject: text files and folders in a temporary folder.

#include "FileSizeLimit.h"
#include "OwnMounts.h"
#include "PipeWatch.h"
#include "ScriptTestHost.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>

using namespace vbstest;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    // The script with "$D" standing for the temporary folder.
    std::string run(std::string script)
    {
        const std::string dir = m_dir.path().toStdString();
        for (std::size_t at; (at = script.find("$D")) != std::string::npos;)
            script.replace(at, 2, dir);
        return vbstest::run("Set fso = CreateObject(\"Scripting.FileSystemObject\")\n" + script);
    }
    QByteArray bytes(const QString& name) const
    {
        QFile f(m_dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void write(const QString& name, const QByteArray& content)
    {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The names in the folder at name (the temporary folder itself when
    // empty), hidden ones too: "a.txt|b.txt".
    std::string names(const QString& name = {}) const
    {
        return QDir(name.isEmpty() ? m_dir.path() : m_dir.filePath(name))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name)
            .join('|')
            .toStdString();
    }
    QTemporaryDir m_dir;
};

// A socket bound at path, open while it lives.
class BoundSocket {
public:
    explicit BoundSocket(const QString& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (m_fd >= 0 && std::size_t(name.size()) < sizeof addr.sun_path) {
            std::memcpy(addr.sun_path, name.constData(), std::size_t(name.size()));
            m_bound = ::bind(m_fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
        }
    }
    ~BoundSocket() { ::close(m_fd); }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool bound() const { return m_bound; }

private:
    int m_fd;
    bool m_bound = false;
};

TEST_F(FileSystemTest, WritesAndReadsTextFilesLineByLine)
{
    EXPECT_EQ(
        run("p = fso.BuildPath(\"$D\", \"notes.txt\")\n"
            "Set f = fso.CreateTextFile(p, True)\n"
            "f.WriteLine \"first line\"\n"
            "f.Write \"café \"\n"
            "f.WriteLine 42\n"
            "f.WriteBlankLines 1\n"
            "f.Close\n"
            "Set f = fso.OpenTextFile(p, 8)\n" // append
            "f.WriteLine \"last\"\n"
            "f.Close\n"
            "Set f = fso.OpenTextFile(p)\n"
            "Do Until f.AtEndOfStream\n"
            " s = s & f.Line & \":\" & f.ReadLine & \"|\"\n"
            "Loop\n"
            "f.Close\n"
            "MsgBox s & fso.FileExists(p) & fso.FolderExists(\"$D\") & fso.FileExists(\"$D\")"),
        "1:first line|2:café 42|3:|4:last|TrueTrueFalse");
    EXPECT_EQ(bytes("notes.txt"), QByteArray("first line\r\ncaf\xC3\xA9 42\r\n\r\nlast\r\n"));

    EXPECT_EQ(run("Set f = fso.OpenTextFile(\"$D/notes.txt\", 1)\n"
                  "MsgBox f.Read(5) & \"/\" & f.Column\n"
                  "f.SkipLine\n"
                  "MsgBox Len(f.ReadAll) & f.AtEndOfStream"),
              "first/6|17True");

    // Read character by character up to the end of each line, whatever ends it.
    write("ends.txt", "ab\r\ncd\nef");
    EXPECT_EQ(run("Set f = fso.OpenTextFile(\"$D/ends.txt\")\n"
                  "Do Until f.AtEndOfStream\n"
                  " Do Until f.AtEndOfLine: s = s & f.Read(1): Loop\n"
                  " s = s & \"|\"\n"
                  " If Not f.AtEndOfStream Then f.SkipLine\n"
                  "Loop\n"
                  "MsgBox s"),
              "ab|cd|ef|");
}

TEST_F(FileSystemTest, UnicodeFilesAndOtherEncodings)
{
    EXPECT_EQ(run("Set f = fso.OpenTextFile(\"$D/u.txt\", 2, True, -1)\n"
                  "f.Write ChrW(8364) & \"x\"\n"
                  "f.Close\n"
                  "MsgBox AscW(fso.OpenTextFile(\"$D/u.txt\", 1, False, -1).ReadAll)"),
              "8364");
    EXPECT_EQ(bytes("u.txt"), QByteArray("\xFF\xFE\xAC\x20x\x00", 6));
    // Bytes that are not UTF-8 are read as Windows-1252.
    write("old.txt", "caf\xE9 \x80\r\nnext");
    EXPECT_EQ(
        run("Set f = fso.OpenTextFile(\"$D/old.txt\")\nMsgBox f.ReadLine & \"|\" & f.ReadLine"),
        "café €|next");
    // So are the forms that only look like UTF-8: overlong, surrogates,
    // past U+10FFFF, cut short. The letters must come back as written.
    const std::pair<const char*, const char*> oldTexts[] = {
        {"\xC0\xA9", "À©"},                // an overlong ')'
        {"\xC1\xBF", "Á¿"},                // an overlong DEL
        {"\xE0\x80\xAF", "à€¯"},           // an overlong '/' of three bytes
        {"\xF0\x80\x80\xAF", "ð€€¯"},      // ... and of four
        {"\xED\xA0\x80", "í\u00A0€"},      // a surrogate
        {"\xF4\x90\x80\x80", "ô\u0090€€"}, // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", "ø\u02C6€€€"},
        {"ab\xC3", "abÃ"}, // cut short at the end
        {"\xC3\xA9\xC0\xA9", "Ã©À©"},
    };
    for (const auto& [bytesWritten, shown] : oldTexts) {
        write("old.txt", bytesWritten);
        EXPECT_EQ(run("MsgBox fso.OpenTextFile(\"$D/old.txt\").ReadAll"), shown)
            << QByteArray(bytesWritten).toHex().constData();
    }
}

TEST_F(FileSystemTest, FoldersAndPaths)
{
    EXPECT_EQ(
        run("Set d = fso.CreateFolder(\"$D/pics\")\n"
            "d.CreateTextFile(\"b.scr\").Close\n"
            "fso.CreateTextFile(\"$D/pics/a.pic\").Close\n"
            "fso.CreateFolder \"$D/pics/sub\"\n"
            "For Each f In fso.GetFolder(\"$D/pics\").Files\n"
            " s = s & f.Name & \" \"\n"
            "Next\n"
            "MsgBox s & d.Files.Count & d.SubFolders.Count & d.Name & TypeName(d)\n"
            "MsgBox fso.GetBaseName(\"/x/laser.show.pic\") & \" \" & "
            "fso.GetExtensionName(\"/x/laser.pic\") & \" \" & fso.GetFileName(\"/x/y/z.pic\") "
            "& \" \" & fso.GetParentFolderName(\"/x/y/z.pic\") & \" \" & fso.BuildPath(\"/x/\", "
            "\"y\") & \" \" & fso.BuildPath(\"/x\", \"y\")\n"
            "fso.CopyFile \"$D/pics/a.pic\", \"$D/pics/c.pic\"\n"
            "fso.MoveFile \"$D/pics/c.pic\", \"$D/moved.pic\"\n"
            "fso.DeleteFile \"$D/pics/a.pic\"\n"
            "fso.DeleteFolder \"$D/pics\"\n"
            "MsgBox fso.FileExists(\"$D/moved.pic\") & fso.FolderExists(\"$D/pics\") & "
            "fso.GetFile(\"$D/moved.pic\").Size"),
        "a.pic b.scr 21picsFolder|laser.show pic z.pic /x/y /x/y /x/y|TrueFalse0");
    EXPECT_FALSE(QDir(m_dir.filePath("pics")).exists());
}

TEST_F(FileSystemTest, Errors)
{
    EXPECT_EQ(run("Set f = fso.OpenTextFile(\"$D/none.txt\")"), "error 53 line 2: File not found");
    EXPECT_EQ(run("fso.CreateFolder \"$D\""), "error 58 line 2: File already exists");
    EXPECT_EQ(
        run("fso.CreateTextFile(\"$D/a.txt\").Close\nSet f = fso.CreateTextFile(\"$D/a.txt\", "
            "False)"),
        "error 58 line 3: File already exists");
    EXPECT_EQ(run("Set f = fso.CreateTextFile(\"$D/w.txt\")\nx = f.ReadLine"),
              "error 54 line 3: Bad file mode");
    EXPECT_EQ(run("fso.CreateTextFile(\"$D/e.txt\").Close\nSet f = fso.OpenTextFile(\"$D/e.txt\")\n"
                  "x = f.ReadLine"),
              "error 62 line 4: Input past end of file");
    EXPECT_EQ(run("fso.DeleteFolder \"$D/nowhere\""), "error 76 line 2: Path not found");
    EXPECT_EQ(run("Set f = fso.CreateTextFile(\"$D/no/such/dir/x.txt\")"),
              "error 76 line 2: Path not found");
}

// A write the disk refuses is a script error at the statement that wrote,
// not a success that leaves a short file; a file marked read-only is not
// replaced.
TEST_F(FileSystemTest, WritesThatFailRaiseAnError)
{
    struct Case {
        const char* what;
        std::string script;
        std::string error;
    };
    const Case full[] = {
        {"Write", "Set f = fso.CreateTextFile(\"$D/full.txt\", True)\nf.Write String(64, \"x\")",
         "error 61 line 3: Disk full"},
        {"WriteLine after a short write",
         "Set f = fso.OpenTextFile(\"$D/full.txt\", 2, True)\nf.Write \"ab\"\n"
         "f.WriteLine String(64, \"x\")\nf.Close",
         "error 61 line 4: Disk full"},
        {"Unicode", "Set f = fso.CreateTextFile(\"$D/full.txt\", True, True)\n"
                    "f.WriteBlankLines 40",
         "error 61 line 3: Disk full"},
        {"CopyFile", "fso.CopyFile \"$D/big.txt\", \"$D/copy.txt\"", "error 61 line 2: Disk full"},
    };
    write("big.txt", QByteArray(4096, 'b'));
    for (const Case& c : full) {
        SCOPED_TRACE(c.what);
        FileSizeLimit limit(16);
        EXPECT_EQ(run(c.script), c.error);
    }

    // A file that cannot take even its byte-order mark is not left open.
    const auto openFiles = [] { return QDir("/proc/self/fd").count(); };
    const auto before = openFiles();
    {
        FileSizeLimit limit(1);
        EXPECT_EQ(run("Set f = fso.CreateTextFile(\"$D/bom.txt\", True, True)"),
                  "error 61 line 2: Disk full");
    }
    EXPECT_EQ(openFiles(), before);

    write("locked.txt", "kept");
    QFile::setPermissions(m_dir.filePath("locked.txt"), QFileDevice::ReadOwner);
    for (const char* mode : {"2", "8"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(run(std::string("Set f = fso.OpenTextFile(\"$D/locked.txt\", ") + mode +
                      ")\nf.Write \"lost\""),
                  "error 70 line 2: Permission denied");
    }
    EXPECT_EQ(run("Set f = fso.CreateTextFile(\"$D/locked.txt\", True)"),
              "error 70 line 2: Permission denied");
    EXPECT_EQ(bytes("locked.txt"), QByteArray("kept"));
}

// A text written over a longer one is all the file holds afterwards, for
// each way of opening a file for writing.
TEST_F(FileSystemTest, WritingOverALongerTextLeavesOnlyTheNewText)
{
    const char* const opens[] = {
        "Set f = fso.OpenTextFile(\"$D/t.txt\", 2)",
        "Set f = fso.OpenTextFile(\"$D/t.txt\", 2, True)",
        "Set f = fso.CreateTextFile(\"$D/t.txt\", True)",
        "Set f = fso.GetFile(\"$D/t.txt\").OpenAsTextStream(2)",
    };
    for (const char* open : opens) {
        SCOPED_TRACE(open);
        write("t.txt", "a long first text");
        EXPECT_EQ(run(std::string(open) + "\nf.Write \"short\"\nf.Close\n"
                                          "MsgBox fso.OpenTextFile(\"$D/t.txt\").ReadAll"),
                  "short");
        EXPECT_EQ(bytes("t.txt"), "short");
    }
}

// A copy on a disk that fills is an error, and the target is as it was: an
// old file keeps its content, a new one is not made, nor a folder's copy;
// no temporary is left. With room the same copies are whole.
TEST_F(FileSystemTest, ACopyIsWholeOrNotMade)
{
    const QByteArray old(20000, 'o');
    const QByteArray copied(20000, 'n');
    write("old.txt", old);
    write("src.txt", copied);
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("tree/sub"));
    write("tree/sub/a.txt", copied);
    write("tree/b.txt", "b");
    const std::string before = names();
    struct Case {
        const char* what;
        std::string script;
    };
    const Case cases[] = {
        {"over a file", "fso.CopyFile \"$D/src.txt\", \"$D/old.txt\""},
        {"to a new file", "fso.CopyFile \"$D/src.txt\", \"$D/new.txt\""},
        {"by the file object", "fso.GetFile(\"$D/src.txt\").Copy \"$D/new.txt\""},
        {"a folder", "fso.CopyFolder \"$D/tree\", \"$D/copy\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileSizeLimit full(4096);
        EXPECT_EQ(run(c.script), "error 61 line 2: Disk full");
        EXPECT_EQ(names(), before);
        EXPECT_EQ(bytes("old.txt"), old);
    }
    for (const Case& c : cases)
        EXPECT_EQ(run(c.script), "") << c.what;
    EXPECT_EQ(bytes("old.txt"), copied);
    EXPECT_EQ(bytes("new.txt"), copied);
    EXPECT_EQ(bytes("copy/sub/a.txt"), copied);
    EXPECT_EQ(bytes("copy/b.txt"), "b");
}

// On a small file system of its own, filled to the last block: a copy over
// a file there fails and keeps it; a move from another file system copies
// and removes the original only once the copy is whole.
TEST_F(FileSystemTest, CopiesAndMovesOntoAFullFileSystemChangeNothing)
{
    RUN_WITH_OWN_MOUNTS([&] {
        const QString small = m_dir.filePath("small");
        ASSERT_TRUE(QDir().mkpath(small));
        ASSERT_EQ(::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=256k"),
                  0);
        const QByteArray old(20000, 'o');
        const QByteArray copied(20000, 'n');
        write("small/old.txt", old);
        write("src.txt", copied);
        write("mover.txt", "moved");
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("tree/sub"));
        write("tree/sub/a.txt", "a");
        // With room a move to another file system is a copy that keeps the
        // file's time, and the original goes.
        const QDateTime time = QFileInfo(m_dir.filePath("mover.txt")).lastModified();
        EXPECT_EQ(run("fso.MoveFile \"$D/mover.txt\", \"$D/small/moved.txt\"\n"
                      "fso.MoveFolder \"$D/tree\", \"$D/small/tree\""),
                  "");
        EXPECT_EQ(bytes("small/moved.txt"), "moved");
        EXPECT_EQ(QFileInfo(m_dir.filePath("small/moved.txt")).lastModified(), time);
        EXPECT_EQ(bytes("small/tree/sub/a.txt"), "a");
        EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("mover.txt")));
        EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("tree")));

        {
            // Full to the last byte.
            QFile fill(m_dir.filePath("small/fill"));
            ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'f');
            while (fill.write(block) == block.size()) {
            }
            while (fill.write("f", 1) == 1) {
            }
        }
        write("mover.txt", copied);
        const std::string before = names("small");
        EXPECT_EQ(run("fso.CopyFile \"$D/src.txt\", \"$D/small/old.txt\""),
                  "error 61 line 2: Disk full");
        EXPECT_EQ(run("fso.MoveFile \"$D/mover.txt\", \"$D/small/\""),
                  "error 61 line 2: Disk full");
        EXPECT_EQ(names("small"), before);
        EXPECT_EQ(bytes("small/old.txt"), old);
        EXPECT_EQ(bytes("mover.txt"), copied);
    });
}

// What is no file, as a copy's source or target (a named pipe, a link to a
// device, a socket, or one inside a folder copied), is refused with the
// file-access error before anything is made or waited on, and stays as it
// was.
TEST_F(FileSystemTest, ACopyRefusesWhatIsNoFile)
{
    write("src.txt", "text");
    const QString pipe = m_dir.filePath("pipe");
    ASSERT_TRUE(makePipe(pipe));
    ASSERT_TRUE(QFile::link("/dev/zero", m_dir.filePath("zero")));
    const BoundSocket socket(m_dir.filePath("socket"));
    ASSERT_TRUE(socket.bound());
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("tree/sub"));
    write("tree/a.txt", "a");
    ASSERT_TRUE(makePipe(m_dir.filePath("tree/sub/pipe")));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("clean"));
    write("clean/c.txt", "c");
    const std::string before = names();
    const char* const scripts[] = {
        "fso.CopyFile \"$D/src.txt\", \"$D/pipe\"",
        "fso.CopyFile \"$D/src.txt\", \"$D/zero\"",
        "fso.CopyFile \"$D/src.txt\", \"$D/socket\"",
        "fso.GetFile(\"$D/src.txt\").Copy \"$D/pipe\"",
        "fso.CopyFile \"$D/pipe\", \"$D/copy.txt\"",
        "fso.CopyFile \"$D/zero\", \"$D/copy.txt\"",
        "fso.CopyFolder \"$D/tree\", \"$D/copy\"",
        "fso.CopyFolder \"$D/clean\", \"$D/pipe\"",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        std::string result;
        EXPECT_TRUE(returnsWithoutWaitingOn(pipe, [&] { result = run(script); }));
        EXPECT_EQ(result, "error 75 line 2: Path/File access error");
        EXPECT_EQ(names(), before);
        EXPECT_TRUE(isStill(pipe, S_IFIFO));
        EXPECT_TRUE(isStill(m_dir.filePath("zero"), S_IFLNK));
        EXPECT_TRUE(isStill(m_dir.filePath("socket"), S_IFSOCK));
        EXPECT_EQ(names("tree"), "a.txt|sub");
    }
}

// A named pipe where a text file is expected answers at once with an error
// the script can handle, for reading and for each way of writing; Escape
// could not reach a script held in the open. A device is not read either.
TEST_F(FileSystemTest, NoTextFileOpenWaitsOnAPipe)
{
    const QString pipe = m_dir.filePath("pipe.txt");
    ASSERT_TRUE(makePipe(pipe));
    const char* const opens[] = {
        "Set f = fso.OpenTextFile(\"$D/pipe.txt\", 2, True)",
        "Set f = fso.OpenTextFile(\"$D/pipe.txt\", 8, True)",
        "Set f = fso.CreateTextFile(\"$D/pipe.txt\", True)",
        "Set f = fso.OpenTextFile(\"$D/pipe.txt\", 1, True)",
    };
    for (const char* open : opens) {
        SCOPED_TRACE(open);
        std::string result;
        EXPECT_TRUE(returnsWithoutWaitingOn(
            pipe, [&] { result = run(std::string(open) + "\nf.Write \"lost\"\nf.Close"); }));
        EXPECT_EQ(result, "error 75 line 2: Path/File access error");
        EXPECT_TRUE(isStill(pipe, S_IFIFO));
    }
    ASSERT_TRUE(QFile::link("/dev/zero", m_dir.filePath("zero.txt")));
    EXPECT_EQ(run("Set f = fso.OpenTextFile(\"$D/zero.txt\")\nx = f.ReadAll"),
              "error 75 line 2: Path/File access error");
}

} // namespace
