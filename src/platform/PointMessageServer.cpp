#include "platform/PointMessageServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The leading hexadecimal digits of text[pos, pos + width).
unsigned field(const QByteArray& text, int pos, int width)
{
    unsigned value = 0;
    for (int i = pos; i < pos + width && i < text.size(); ++i) {
        const int d = hexDigit(text[i]);
        if (d < 0)
            break;
        value = value * 16 + unsigned(d);
    }
    return value;
}

bool ownedFolder(const QString& path)
{
    struct stat st;
    const QByteArray p = QFile::encodeName(path);
    return !p.isEmpty() && ::stat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid();
}

// Bytes read from a connection at a time.
constexpr qsizetype kReadChunk = 4096;

// A socket name as a path: a bare name lies in the temporary folder.
QString socketPath(const QString& name)
{
    return name.contains(QLatin1Char('/')) ? name : QDir(QDir::tempPath()).filePath(name);
}

// The address of a socket path; false when the path is too long for one.
bool addressOf(const QString& path, sockaddr_un* address)
{
    const QByteArray bytes = QFile::encodeName(path);
    *address = {};
    address->sun_family = AF_UNIX;
    if (bytes.isEmpty() || size_t(bytes.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// Waits until fd is ready for events or the deadline passes.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, int(std::min<qint64>(deadline.remainingTime(), 1 << 30)));
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

// A connected socket to path, or -1: nothing serves there, or it did not
// answer before the deadline.
int connectTo(const QString& path, const QDeadlineTimer& deadline)
{
    sockaddr_un address;
    if (!addressOf(path, &address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    // A server whose queue of connections is full makes the caller wait.
    if ((errno == EAGAIN || errno == EINPROGRESS) && waitFor(fd, POLLOUT, deadline)) {
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
            return fd;
    }
    ::close(fd);
    return -1;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

PointMessage parsePointMessage(const QByteArray& message)
{
    const qsizetype nul = message.indexOf('\0');
    const QByteArray text = nul < 0 ? message : message.left(nul);
    PointMessage p;
    p.x = quint16(field(text, 8, 4));
    p.y = quint16(field(text, 12, 4));
    p.z = quint16(field(text, 16, 4));
    p.red = quint8(field(text, 20, 2));
    p.green = quint8(field(text, 22, 2));
    p.blue = quint8(field(text, 24, 2));
    p.color = quint8(field(text, 26, 2));
    p.blank = quint8(field(text, 28, 2));
    p.flag = quint8(field(text, 30, 2));
    p.repeats = quint8(field(text, 32, 2));
    p.part = quint8(field(text, 34, 2));
    return p;
}

std::optional<uint> peerUserId(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return std::nullopt;
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 ||
        len != sizeof cred)
        return std::nullopt;
    return uint(cred.uid);
}

PointMessageServer::PointMessageServer(QObject* parent) : QObject(parent) {}

PointMessageServer::~PointMessageServer()
{
    close();
}

namespace {
QString& socketNameOverride()
{
    static QString name;
    return name;
}
} // namespace

void PointMessageServer::setDefaultSocketName(const QString& name)
{
    socketNameOverride() = name;
}

QString PointMessageServer::defaultSocketName()
{
    if (!socketNameOverride().isEmpty())
        return socketNameOverride();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && ownedFolder(runtime))
        return QDir(runtime).filePath(QStringLiteral("vextor-points"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("vextor-points-%1").arg(::geteuid()));
}

bool PointMessageServer::listen(const QString& name)
{
    close();
    m_error.clear();
    if (name.isEmpty()) {
        m_error = tr("No socket name given.");
        return false;
    }
    const QString path = socketPath(name);
    sockaddr_un address;
    if (!addressOf(path, &address)) {
        m_error = tr("The socket name %1 is too long.").arg(path);
        return false;
    }
    // Listening replaces whatever socket file is there, so first make sure
    // no other program still serves on it; a file that nothing answers on was
    // left behind by a program that is gone.
    if (const int probe = connectTo(path, QDeadlineTimer(1000)); probe >= 0) {
        ::close(probe);
        m_error = tr("Another program already receives points on %1.").arg(path);
        return false;
    }
    QFile::remove(path);

    // The socket is made in a folder of its own that only the user can
    // enter, made reachable by the user alone, and only then moved into
    // place: at no moment can another user connect to it.
    QTemporaryDir folder(QFileInfo(path).absolutePath() + QStringLiteral("/.vextor-points-XXXXXX"));
    sockaddr_un hidden;
    if (!folder.isValid() || !addressOf(folder.filePath(QStringLiteral("s")), &hidden)) {
        m_error = tr("Cannot make the socket %1.").arg(path);
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const bool ok =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&hidden), sizeof hidden) == 0 &&
        ::chmod(hidden.sun_path, S_IRUSR | S_IWUSR) == 0 && ::listen(fd, MaxConnections) == 0 &&
        ::rename(hidden.sun_path, address.sun_path) == 0;
    if (!ok) {
        m_error = tr("Cannot listen on %1: %2").arg(path, systemError());
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_listener = fd;
    m_path = path;
    m_listenerNotifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_listenerNotifier, &QSocketNotifier::activated, this,
            &PointMessageServer::acceptConnections);
    return true;
}

void PointMessageServer::release(int fd, QSocketNotifier* notifier)
{
    // The watch goes before the descriptor it watches.
    if (notifier) {
        notifier->setEnabled(false);
        notifier->disconnect();
        notifier->deleteLater();
    }
    if (fd >= 0)
        ::close(fd);
}

void PointMessageServer::close()
{
    const auto connections = std::move(m_connections);
    m_connections.clear();
    for (const auto& [id, c] : connections)
        release(c.fd, c.notifier);
    if (m_listener >= 0) {
        release(m_listener, m_listenerNotifier);
        QFile::remove(m_path);
    }
    m_listener = -1;
    m_listenerNotifier = nullptr;
    m_path.clear();
}

bool PointMessageServer::isListening() const
{
    return m_listener >= 0;
}

QString PointMessageServer::fullServerName() const
{
    return m_path;
}

void PointMessageServer::acceptConnections()
{
    while (m_listener >= 0) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            break; // none left (EAGAIN), or out of descriptors: the next wake tries again
        }
        // The socket file is the user's alone, but check the sender anyway:
        // only programs of the same user may send points.
        const std::optional<uint> uid = peerUserId(fd);
        if (!uid || *uid != uint(::geteuid()) || int(m_connections.size()) >= MaxConnections) {
            ::close(fd);
            continue;
        }
        const std::uint64_t id = m_nextId++;
        auto* notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        m_connections[id] = Connection{fd, notifier, {}};
        connect(notifier, &QSocketNotifier::activated, this, [this, id] { readFrom(id); });
        // Data may have arrived with the connection.
        readFrom(id);
    }
}

void PointMessageServer::readFrom(std::uint64_t id)
{
    QPointer<PointMessageServer> guard(this);
    char chunk[kReadChunk];
    for (;;) {
        auto found = m_connections.find(id);
        if (found == m_connections.end())
            return;
        const ssize_t n = ::read(found->second.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return; // all read; the watch calls again
        if (n <= 0) {
            finish(id, n == 0); // the end of the stream, or a broken connection
            return;
        }
        for (ssize_t k = 0; k < n; ++k) {
            const char c = chunk[k];
            auto it = m_connections.find(id);
            if (it == m_connections.end())
                return; // closed while a message was being handled
            QByteArray& pending = it->second.pending;
            if (c == '\n' || c == '\0') {
                QByteArray message = std::move(pending);
                pending.clear();
                if (message.endsWith('\r'))
                    message.chop(1);
                if (!message.isEmpty())
                    emit pointMessage(message);
                if (!guard)
                    return;
                continue;
            }
            if (pending.size() >= MaxMessageLength) {
                // Too long to be a point message: drop it and the sender.
                finish(id, false);
                return;
            }
            pending.append(c);
        }
    }
}

void PointMessageServer::finish(std::uint64_t id, bool flush)
{
    auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    QByteArray message = std::move(it->second.pending);
    release(it->second.fd, it->second.notifier);
    m_connections.erase(it);
    // The end of the stream ends a last message without terminator.
    if (message.endsWith('\r'))
        message.chop(1);
    if (flush && !message.isEmpty())
        emit pointMessage(message);
}

bool sendPointMessage(const QByteArray& text, const QString& socketName, int timeoutMs)
{
    const qsizetype nul = text.indexOf('\0');
    const QByteArray message = nul < 0 ? text : text.left(nul);
    if (message.isEmpty() || message.size() > PointMessageServer::MaxMessageLength ||
        message.contains('\n'))
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    const int fd = connectTo(socketPath(socketName), deadline);
    if (fd < 0)
        return false;
    // Points go only to a server of this user.
    const std::optional<uint> uid = peerUserId(fd);
    bool sent = uid && *uid == uint(::geteuid());
    const QByteArray line = message + '\n';
    for (qsizetype done = 0; sent && done < line.size();) {
        const ssize_t n =
            ::send(fd, line.constData() + done, size_t(line.size() - done), MSG_NOSIGNAL);
        if (n > 0)
            done += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            sent = waitFor(fd, POLLOUT, deadline);
        else
            sent = false;
    }
    ::close(fd);
    return sent;
}
