#include "TestSupport.h"

#include "platform/PointMessageServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

PointMessage point(quint16 x, quint16 y, quint16 z, quint8 r, quint8 g, quint8 b, quint8 color,
                   quint8 blank, quint8 flag, quint8 repeats, quint8 part)
{
    return PointMessage{x, y, z, r, g, b, color, blank, flag, repeats, part};
}

bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (done())
            return true;
        if (t.elapsed() >= ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// Runs the server's event handling for a short while so that anything that
// would arrive has arrived.
void settle(int ms = 200)
{
    waitFor([] { return false; }, ms);
}

class PointServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        name = dir.filePath("points");
        QObject::connect(&server, &PointMessageServer::pointMessage,
                         [this](const QByteArray& m) { received.append(m); });
    }

    QTemporaryDir dir;
    QString name;
    PointMessageServer server;
    QList<QByteArray> received;
};

} // namespace

TEST(PointMessage, FieldsAreReadFromTheirFixedPositions)
{
    struct Case {
        QByteArray text;
        std::optional<PointMessage> expected;
    };
    const Case cases[] = {
        // Eight zeros, three times four zeros, then FF FF FF 05 00 01 00 00:
        // a white, lit point of colour 5 with the flag, at the centre.
        {"00000000"
         "000000000000"
         "FFFFFF0500010000",
         point(0, 0, 0, 255, 255, 255, 5, 0, 1, 0, 0)},
        // Every field distinct, mixed case, anything past 35 ignored.
        {"ignored!"
         "7fFF8000Abcd"
         "0102030405060708"
         "FFFFFFFF",
         point(0x7FFF, 0x8000, 0xABCD, 1, 2, 3, 4, 5, 6, 7, 8)},
        // The first eight characters are never read; fields after the end
        // of the text read 0, one cut short gives its digits.
        {"FFFFFFFF"
         "000100020003",
         point(1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0)},
        {"00000000"
         "000100020003"
         "FFF",
         point(1, 2, 3, 255, 15, 0, 0, 0, 0, 0, 0)},
        // The text ends at its first NUL.
        {QByteArray("00000000"
                    "001200340056\0"
                    "FF",
                    23),
         point(0x12, 0x34, 0x56, 0, 0, 0, 0, 0, 0, 0, 0)},
        // No point: too short for the coordinates, or a character that is
        // not a hexadecimal digit in a field (a sign, a blank, "0x").
        {"", std::nullopt},
        {"0000", std::nullopt},
        {"hello", std::nullopt},
        {"00000000"
         "00010002000",
         std::nullopt},
        {QByteArray("00000000"
                    "0012\0"
                    "00340056",
                    21),
         std::nullopt},
        {"00000000"
         " 12300020003",
         std::nullopt},
        {"00000000"
         "000100020003"
         "0x12",
         std::nullopt},
        {"00000000"
         "000100020003"
         "FFFFFF05000100-1",
         std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsePointMessage(c.text), c.expected) << c.text.toStdString();
}

TEST_F(PointServerTest, MessagesArriveOneByOneAndAnOverlongOneDropsTheSender)
{
    ASSERT_TRUE(server.listen(name)) << server.errorString().toStdString();
    EXPECT_EQ(server.fullServerName(), name);
    // Only the user may reach the socket.
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);

    QLocalSocket client;
    client.connectToServer(name);
    ASSERT_TRUE(client.waitForConnected(3000));
    client.write(QByteArray("first\nsecond\0third\r\n\n", 22));
    client.write(QByteArray(PointMessageServer::MaxMessageLength, 'x') + "\n");
    client.write(QByteArray(PointMessageServer::MaxMessageLength + 1, 'y') + "\nlost\n");
    client.flush();
    ASSERT_TRUE(waitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }));
    settle();
    ASSERT_EQ(received.size(), 4);
    EXPECT_EQ(received[0], "first");
    EXPECT_EQ(received[1], "second");
    EXPECT_EQ(received[2], "third");
    EXPECT_EQ(received[3], QByteArray(PointMessageServer::MaxMessageLength, 'x'));

    // The end of the stream ends a message too; the server serves on.
    received.clear();
    QLocalSocket other;
    other.connectToServer(name);
    ASSERT_TRUE(other.waitForConnected(3000));
    other.write("00000000000100020003FFFFFF");
    other.flush();
    other.disconnectFromServer();
    ASSERT_TRUE(waitFor([&] { return received.size() == 1; }));
    EXPECT_EQ(parsePointMessage(received[0]), point(1, 2, 3, 255, 255, 255, 0, 0, 0, 0, 0));
}

TEST_F(PointServerTest, TheClientHelperSendsOneLine)
{
    EXPECT_FALSE(sendPointMessage("0000000000010002", name, 500)); // nobody listens yet
    ASSERT_TRUE(server.listen(name));
    // Sending blocks until the bytes are written; the server reads them when
    // its event loop runs.
    ASSERT_TRUE(sendPointMessage("0000000000010002", name));
    ASSERT_TRUE(sendPointMessage(QByteArray("00000000FFFF\0junk", 17), name));
    EXPECT_FALSE(sendPointMessage("", name));
    EXPECT_FALSE(sendPointMessage("a\nb", name));
    EXPECT_FALSE(sendPointMessage(QByteArray(PointMessageServer::MaxMessageLength + 1, '0'), name));
    ASSERT_TRUE(waitFor([&] { return received.size() == 2; }));
    settle();
    EXPECT_EQ(received, (QList<QByteArray>{"0000000000010002", "00000000FFFF"}));
}

TEST_F(PointServerTest, ASetDefaultNameReplacesTheUsersSocket)
{
    const QString testsOwn = PointMessageServer::defaultSocketName();
    PointMessageServer::setDefaultSocketName({});
    const QString users = PointMessageServer::defaultSocketName();
    PointMessageServer::setDefaultSocketName(name);
    EXPECT_NE(testsOwn, users); // the test harness gives every test its own
    EXPECT_TRUE(users.contains("vextor-points"));

    ASSERT_TRUE(server.listen());
    EXPECT_EQ(server.fullServerName(), name);
    ASSERT_TRUE(sendPointMessage("00000000AAAA"));
    ASSERT_TRUE(waitFor([&] { return received.size() == 1; }));
    PointMessageServer::setDefaultSocketName(testsOwn);
}

TEST_F(PointServerTest, AStaleSocketIsReplacedButALiveServerIsNot)
{
    // A socket file without a server behind it, as a crashed run leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    ASSERT_LT(size_t(path.size()), sizeof addr.sun_path);
    memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(name));

    ASSERT_TRUE(server.listen(name)) << server.errorString().toStdString();
    PointMessageServer second;
    EXPECT_FALSE(second.listen(name));
    EXPECT_FALSE(second.errorString().isEmpty());
    EXPECT_FALSE(second.isListening());
    // The first server is undisturbed.
    ASSERT_TRUE(sendPointMessage("00000000AAAA", name));
    ASSERT_TRUE(waitFor([&] { return received.size() == 1; }));

    server.close();
    EXPECT_FALSE(server.isListening());
    EXPECT_FALSE(sendPointMessage("00000000AAAA", name, 500));
}

TEST(PointMessage, PeerUserIdIsTheConnectingUser)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    EXPECT_EQ(peerUserId(fds[0]), std::optional<uint>(::geteuid()));
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_FALSE(peerUserId(-1));
    QTemporaryDir dir;
    QFile file(dir.filePath("f"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(peerUserId(file.handle()));
}

TEST_F(PointServerTest, AnotherUserIsRefusedEvenWhenTheSocketIsOpenedUp)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    ASSERT_TRUE(server.listen(name));
    // Open the folder and the socket to everyone, so that only the server's
    // own check of the sender stands in the way.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0777), 0);
    const QByteArray path = QFile::encodeName(name);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit code: 0 the server closed the connection, 1 setup failed,
        // 2 the server kept it open.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            ::_exit(1);
        const char msg[] = "00000000123412341234FFFFFF\n";
        if (::write(fd, msg, sizeof msg - 1) < 0)
            ::_exit(0);
        timeval tv{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char c;
        const ssize_t n = ::read(fd, &c, 1);
        ::_exit(n <= 0 && !(n < 0 && errno == EAGAIN) ? 0 : 2);
    }
    int status = 0;
    ASSERT_TRUE(waitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    settle();
    EXPECT_TRUE(received.isEmpty());
}

namespace {

// An environment variable set or unset for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value, bool set = true)
        : m_name(name), m_old(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_wasSet;
};

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

// Without a runtime folder of the user's own, the user's socket goes into a
// folder of the user's in the temporary folder, made for the user alone,
// where no other user can take its name first. A folder of that name that
// others may enter or write, that belongs to another user, or that is a
// link, is refused, left as it is, and named in the reason.
TEST_F(PointServerTest, WithoutARuntimeFolderTheSocketLivesInAFolderOfTheUsersOwn)
{
    QTemporaryDir tmp;
    ScopedEnv tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    const QString testsOwn = PointMessageServer::defaultSocketName();
    PointMessageServer::setDefaultSocketName({});
    const QString own = tmp.path() + "/vextor-" + QString::number(::geteuid());
    QTemporaryDir openRuntime;
    ::chmod(QFile::encodeName(openRuntime.path()).constData(), 0755);
    // The desktop's runtime folder, closed to others as it should be, seen
    // by a program of another user (started with su, say, which keeps the
    // variable): that user may not make a socket there.
    QTemporaryDir othersRuntime;
    const QByteArray others = QFile::encodeName(othersRuntime.path());
    QStringList runtimes{QString(), openRuntime.path()};
    if (::chmod(others.constData(), 0700) == 0 && ::chown(others.constData(), 4321, 4321) == 0)
        runtimes << othersRuntime.path();
    else
        std::printf("another user's runtime folder: not made here, not tried\n");
    for (const QString& runtime : runtimes) {
        SCOPED_TRACE(runtime.toStdString());
        ScopedEnv xdg("XDG_RUNTIME_DIR", QFile::encodeName(runtime), !runtime.isEmpty());
        EXPECT_EQ(PointMessageServer::defaultSocketName().toStdString(),
                  (own + "/vextor-points").toStdString());
    }
    {
        ScopedEnv xdg("XDG_RUNTIME_DIR", {}, false);
        ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
        EXPECT_EQ(modeOf(own), S_IFDIR | 0700);
        ASSERT_TRUE(sendPointMessage("00000000AAAA"));
        ASSERT_TRUE(waitFor([&] { return received.size() == 1; }));
        server.close();

        struct Case {
            const char* what;
            std::function<bool()> make; // false: cannot be made here
            QString reason;
        };
        const QByteArray path = QFile::encodeName(own);
        const Case cases[] = {
            {"open to others", [&] { return ::chmod(path, 0777) == 0; },
             "The folder " + own + " is open to other users."},
            {"readable by the group", [&] { return ::chmod(path, 0750) == 0; },
             "The folder " + own + " is open to other users."},
            {"another user's",
             [&] {
                 return ::geteuid() == 0 && ::chmod(path, 0700) == 0 &&
                        ::chown(path, 4321, 4321) == 0;
             },
             "The folder " + own + " belongs to another user."},
            {"a link to a folder of the user's",
             [&] { return QDir(own).removeRecursively() && QFile::link(dir.path(), own); },
             own + " is not a folder."},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            if (!c.make()) {
                std::printf("%s: not made here, not tried\n", c.what);
                continue;
            }
            const mode_t before = modeOf(own);
            EXPECT_FALSE(server.listen());
            EXPECT_EQ(server.errorString().toStdString(), c.reason.toStdString());
            EXPECT_EQ(modeOf(own), before);
            EXPECT_FALSE(QFile::exists(own + "/vextor-points"));
        }
    }
    PointMessageServer::setDefaultSocketName(testsOwn);
}
