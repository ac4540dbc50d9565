#pragma once
// Points sent by other programs of the same user. A sender connects to a
// local socket that only its owner can reach and writes 8-bit text messages,
// each ended by a line feed or a NUL byte (at most MaxMessageLength bytes);
// the server hands each message on as it arrives. The text describes one
// point in fixed-width hexadecimal fields (see parsePointMessage). Built as a
// library of its own, loaded when the program opens its socket.

#include "platform/PointMessages.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

class QLocalServer;
class QLocalSocket;

class PointMessageServer : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxMessageLength = 256;
    // Connections served at once; further ones are closed at once.
    static constexpr int MaxConnections = 16;

    explicit PointMessageServer(QObject* parent = nullptr);
    ~PointMessageServer() override;

    // The user's socket: "vextor-points" in $XDG_RUNTIME_DIR when that is a
    // folder of this user closed to others, otherwise in the folder
    // "vextor-<uid>" of the temporary folder, which listen makes for the
    // user alone; or the name set below.
    static QString defaultSocketName();
    // Replaces the user's socket as the default (tests serve under one of
    // their own, so that they neither take nor feed the user's program); an
    // empty name goes back to the user's.
    static void setDefaultSocketName(const QString& name);

    // Starts serving under name (a full path, or a bare name placed in the
    // temporary folder). The socket's folder must be the user's, and no
    // other user may write it (the user's own folder in the temporary folder
    // not even enter it): another user could otherwise take the name first.
    // A socket file left behind by a program that is gone is replaced; a
    // socket that another server still answers on is left alone and listen
    // fails. On failure errorString() says why.
    bool listen(const QString& name = defaultSocketName());
    void close();
    bool isListening() const;
    // Full path of the socket while listening.
    QString fullServerName() const;
    QString errorString() const { return m_error; }

signals:
    // One message, without its terminator (a trailing carriage return is
    // dropped too). Empty messages are not passed on.
    void pointMessage(const QByteArray& text);

private:
    void acceptConnections();
    void readFrom(QLocalSocket* socket);
    void finish(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
    QHash<QLocalSocket*, QByteArray> m_pending;
    QString m_error;
};

// The user id of the process at the other end of a connected local socket
// (the credentials the kernel recorded when it connected); nothing when the
// descriptor is not a local socket.
std::optional<uint> peerUserId(qintptr socketDescriptor);

// Sends one message to the server under socketName and waits until it is
// written. False when the text is empty, longer than MaxMessageLength or
// holds a line feed, when nothing serves under that name, when the server
// belongs to another user, or on timeout. The text is cut at a NUL byte.
bool sendPointMessage(const QByteArray& text,
                      const QString& socketName = PointMessageServer::defaultSocketName(),
                      int timeoutMs = 3000);
