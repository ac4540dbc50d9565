#include "platform/PointMessageServer.h"

#include "engine/ErrorReason.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A runtime folder as the desktop makes it: the user's own, closed to others.
bool privateFolder(const QString& path)
{
    struct stat st;
    const QByteArray p = QFile::encodeName(path);
    return !p.isEmpty() && ::stat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The folder of the user's socket when there is no runtime folder: one of
// the user's own in the temporary folder, which any user may write.
QString ownSocketFolder()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("vextor-%1").arg(::geteuid()));
}

// Why the folder may not hold the socket, empty when it may. Another user
// who could write it could take the socket's name first, or replace the
// socket, and receive or send the points. The user's own folder in the
// temporary folder is made for the user alone (and must have stayed so).
QString folderProblem(const QString& folder)
{
    const QByteArray f = QFile::encodeName(folder);
    const bool own = folder == ownSocketFolder();
    if (own && ::mkdir(f.constData(), 0700) != 0 && errno != EEXIST)
        return QObject::tr("The folder %1 could not be made: %2.")
            .arg(folder, QString::fromStdString(fileio::errorReason(errno)));
    struct stat st;
    // The user's own folder is taken as it is named: a link there is not the
    // user's, whatever it leads to.
    if ((own ? ::lstat(f.constData(), &st) : ::stat(f.constData(), &st)) != 0 ||
        !S_ISDIR(st.st_mode))
        return QObject::tr("%1 is not a folder.").arg(folder);
    if (st.st_uid != ::geteuid())
        return QObject::tr("The folder %1 belongs to another user.").arg(folder);
    if (st.st_mode & (own ? 077 : 022))
        return QObject::tr("The folder %1 is open to other users.").arg(folder);
    return {};
}

// Bytes read from a connection at a time; Qt buffers no more than this.
constexpr qint64 kReadChunk = 4096;

} // namespace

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
    const QString folder =
        !runtime.isEmpty() && privateFolder(runtime) ? runtime : ownSocketFolder();
    return QDir(folder).filePath(QStringLiteral("vextor-points"));
}

bool PointMessageServer::listen(const QString& name)
{
    close();
    m_error.clear();
    if (name.isEmpty()) {
        m_error = tr("No socket name given.");
        return false;
    }
    // A bare name would go into the temporary folder, which is everyone's.
    const QString full = name.contains(QLatin1Char('/')) ? QFileInfo(name).absoluteFilePath()
                                                         : QDir(QDir::tempPath()).filePath(name);
    m_error = folderProblem(QFileInfo(full).absolutePath());
    if (!m_error.isEmpty())
        return false;
    // Listening replaces whatever socket file is there, so first make sure
    // no other program still serves on it; a file that nothing answers on was
    // left behind by a program that is gone.
    {
        QLocalSocket probe;
        probe.connectToServer(full);
        if (probe.waitForConnected(1000)) {
            probe.abort();
            m_error = tr("Another program already receives points on %1.").arg(name);
            return false;
        }
    }
    QLocalServer::removeServer(full);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(MaxConnections);
    const bool ok = m_server->listen(full);
    if (!ok) {
        m_error = m_server->errorString();
        close();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &PointMessageServer::acceptConnections);
    return true;
}

void PointMessageServer::close()
{
    const QList<QLocalSocket*> sockets = m_pending.keys();
    m_pending.clear();
    for (QLocalSocket* s : sockets) {
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    if (m_server) {
        m_server->disconnect(this);
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
}

bool PointMessageServer::isListening() const
{
    return m_server && m_server->isListening();
}

QString PointMessageServer::fullServerName() const
{
    return isListening() ? m_server->fullServerName() : QString();
}

void PointMessageServer::acceptConnections()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket* socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        // The socket file is the user's alone, but check the sender anyway:
        // only programs of the same user may send points.
        const std::optional<uint> uid = peerUserId(socket->socketDescriptor());
        if (!uid || *uid != uint(::geteuid()) || m_pending.size() >= MaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setReadBufferSize(kReadChunk);
        m_pending.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { finish(socket); });
        // Data may have arrived before the connections above were made.
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void PointMessageServer::readFrom(QLocalSocket* socket)
{
    QPointer<QLocalSocket> guard(socket);
    while (guard && m_pending.contains(socket) && socket->bytesAvailable() > 0) {
        const QByteArray chunk = socket->read(kReadChunk);
        if (chunk.isEmpty())
            break;
        for (const char c : chunk) {
            auto it = m_pending.find(socket);
            if (it == m_pending.end())
                return; // closed while a message was being handled
            if (c == '\n' || c == '\0') {
                QByteArray message = std::move(*it);
                it->clear();
                if (message.endsWith('\r'))
                    message.chop(1);
                if (!message.isEmpty())
                    emit pointMessage(message);
                if (!guard)
                    return;
                continue;
            }
            if (it->size() >= MaxMessageLength) {
                // Too long to be a point message: drop it and the sender.
                m_pending.erase(it);
                socket->disconnect(this);
                socket->abort();
                socket->deleteLater();
                return;
            }
            it->append(c);
        }
    }
}

void PointMessageServer::finish(QLocalSocket* socket)
{
    readFrom(socket);
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    // The end of the stream ends a last message without terminator.
    QByteArray message = std::move(*it);
    m_pending.erase(it);
    socket->disconnect(this);
    socket->deleteLater();
    if (message.endsWith('\r'))
        message.chop(1);
    if (!message.isEmpty())
        emit pointMessage(message);
}

bool sendPointMessage(const QByteArray& text, const QString& socketName, int timeoutMs)
{
    const qsizetype nul = text.indexOf('\0');
    const QByteArray message = nul < 0 ? text : text.left(nul);
    if (message.isEmpty() || message.size() > PointMessageServer::MaxMessageLength ||
        message.contains('\n'))
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // Points go only to a server of this user.
    const std::optional<uint> uid = peerUserId(socket.socketDescriptor());
    if (!uid || *uid != uint(::geteuid())) {
        socket.abort();
        return false;
    }
    socket.write(message + '\n');
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(timeoutMs)) {
            socket.abort();
            return false;
        }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

extern "C" Q_DECL_EXPORT bool
vextorReceivePointMessages(QObject* owner, void (*onMessage)(const QByteArray&), QString* error)
{
    auto* server = new PointMessageServer(owner);
    QObject::connect(server, &PointMessageServer::pointMessage, server, onMessage);
    if (server->listen())
        return true;
    if (error)
        *error = server->errorString();
    delete server;
    return false;
}
