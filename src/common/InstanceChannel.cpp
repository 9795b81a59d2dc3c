/*
 * Lets a starting copy of the program find a running copy through local sockets named copy-<pid>
 * in a private folder, then hand it a restore request and a command line. Each connection carries
 * one frame: a request byte, a big-endian 32-bit payload length, then the payload. On the client
 * side, findRunningCopy sends Query and compares the 4-byte token, and handOver sends Restore and
 * then Open, waiting for a one-byte acknowledgement. TInstanceServer listens on its own copy's
 * socket, accepts a bounded number of same-user connections and answers each through readFrom.
 */
#include "InstanceChannel.h"

#include "settings/DataFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace instance {

namespace {

constexpr int kHeaderSize = 5;

// Example: Query with no payload is five bytes, the request byte followed by four zero bytes.
QByteArray frame(Request kind, const QByteArray &payload = {})
{
    QByteArray bytes(kHeaderSize, Qt::Uninitialized);
    bytes[0] = char(kind);
    qToBigEndian<quint32>(quint32(payload.size()), bytes.data() + 1);
    return bytes + payload;
}

// Another user's process cannot reach the folder, but the socket is checked
// as well: the folder could have been made by someone else's program.
bool peerIsThisUser(const QLocalSocket *socket)
{
    struct ucred cred {};
    socklen_t len = sizeof cred;
    const int fd = int(socket->socketDescriptor());
    // SO_PEERCRED gives the credentials of the connecting process. An invalid descriptor or a
    // failed call counts as another user.
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

bool writeAll(QLocalSocket &socket, const QByteArray &bytes, int timeoutMs)
{
    if (socket.write(bytes) != bytes.size())
        return false;
    // Returns only once the whole buffer has been sent, so a caller that disconnects right after
    // does not drop the request.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    }
    return true;
}

bool readExactly(QLocalSocket &socket, qint64 count, QByteArray *out, int timeoutMs)
{
    // If any wait times out, the whole read fails.
    while (socket.bytesAvailable() < count) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    *out = socket.read(count);
    return true;
}

bool connectTo(QLocalSocket &socket, const QString &path, int timeoutMs)
{
    socket.connectToServer(path);
    return socket.waitForConnected(timeoutMs);
}

} // namespace

QString commandLineText(const QStringList &arguments)
{
    // Example: {"a.txt", "b"} becomes "a.txt b"; an empty list gives an empty string.
    return arguments.join(u' ').trimmed();
}

QString absoluteName(const QString &name, const QString &folder)
{
    if (name.isEmpty())
        return name;
    // A relative name is resolved against folder; an absolute name stays as it is.
    return QDir(folder).absoluteFilePath(name);
}

QString expandLongPath(const QString &path)
{
    if (path.isEmpty())
        return path;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString existing = absolute;
    QString rest;
    // Walks up from the path until some ancestor exists, canonicalises that ancestor (resolving
    // links) and appends the part that did not exist. Example: /a/link/new.txt, where new.txt does
    // not exist, gives the canonical form of /a/link followed by /new.txt. If nothing up to /
    // resolves, the cleaned absolute path is returned.
    while (!existing.isEmpty() && existing != QLatin1String("/")) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical + rest;
        const int cut = existing.lastIndexOf(u'/');
        rest = existing.mid(cut) + rest;
        existing = existing.left(cut);
    }
    return absolute;
}

QString defaultFolder()
{
    const QString base = datafolders::privateTempFolder();
    if (base.isEmpty())
        return QString();
    const QString folder = base + QStringLiteral("instances");
    // The result ends in a slash, or is empty when the private folder could not be made.
    return datafolders::makePrivateFolder(folder) ? folder + u'/' : QString();
}

QString findRunningCopy(const QString &folder, quint32 token, int timeoutMs)
{
    if (folder.isEmpty())
        return QString();
    const QDir dir(folder);
    // QDir::System is needed because sockets are not regular files.
    const QStringList names = dir.entryList({QStringLiteral("copy-*")}, QDir::System | QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        QLocalSocket socket;
        if (!connectTo(socket, path, timeoutMs)) {
            // Nobody listens: the copy that made it has gone without cleaning up.
            if (socket.error() == QLocalSocket::ConnectionRefusedError)
                QFile::remove(path);
            continue;
        }
        QByteArray answer;
        // A token of 0 never matches. A server that allows several copies answers 0, so such a
        // copy is never chosen.
        if (writeAll(socket, frame(Request::Query), timeoutMs) && readExactly(socket, 4, &answer, timeoutMs)
            && qFromBigEndian<quint32>(answer.constData()) == token && token != 0)
            return path;
    }
    return QString();
}

bool handOver(const QString &socketPath, const QString &commandLine, QString *error, int timeoutMs)
{
    auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    {
        // Restore gets a connection of its own and no answer is awaited, because the server
        // handles only one request per connection.
        QLocalSocket socket;
        if (!connectTo(socket, socketPath, timeoutMs) || !writeAll(socket, frame(Request::Restore), timeoutMs))
            return fail(socket.errorString());
        socket.disconnectFromServer();
    }
    // With an empty command line, the other copy is only brought forward.
    if (commandLine.isEmpty())
        return true;
    const QByteArray payload = commandLine.toUtf8();
    // The limit is checked here as well as by the server, which aborts any frame declaring more
    // than kMaxPayload.
    if (payload.size() > kMaxPayload)
        return fail(QStringLiteral("The command line is too long to hand over."));
    QLocalSocket socket;
    QByteArray ack;
    // Waiting for the one-byte acknowledgement ensures the other copy has read the name before
    // this copy goes on.
    if (!connectTo(socket, socketPath, timeoutMs) || !writeAll(socket, frame(Request::Open, payload), timeoutMs)
        || !readExactly(socket, 1, &ack, timeoutMs))
        return fail(socket.errorString());
    return true;
}

TInstanceServer::TInstanceServer(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    // Restricts access to the socket to the current user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &TInstanceServer::accept);
}

TInstanceServer::~TInstanceServer()
{
    m_server->close();
}

bool TInstanceServer::listen(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // The name follows the copy-* pattern that findRunningCopy scans for.
    const QString path = QDir(folder).filePath(QStringLiteral("copy-%1").arg(QCoreApplication::applicationPid()));
    // A socket left by an earlier process with the same number is dead.
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

QString TInstanceServer::socketPath() const
{
    return m_server->fullServerName();
}

void TInstanceServer::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Every socket deletes itself once the peer disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A connection beyond kMaxConnections, or one from another user, is dropped at once.
        if (m_connections >= kMaxConnections || !peerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_connections;
        // The count follows destruction, so it stays right whether a disconnect, the timeout or an
        // abort ends the socket.
        connect(socket, &QObject::destroyed, this, [this] { --m_connections; });
        // Whatever the request's state, the connection ends in a few seconds.
        QTimer::singleShot(kRequestTimeoutMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Bytes that arrived before readyRead was connected would otherwise wait for further data
        // that may never come.
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void TInstanceServer::readFrom(QLocalSocket *socket)
{
    // One request per connection; wait until all of it has arrived.
    if (socket->bytesAvailable() < kHeaderSize)
        return;
    // peek leaves the header in the buffer, so a frame that arrives in parts is parsed again from
    // its start on the next readyRead.
    const QByteArray header = socket->peek(kHeaderSize);
    const auto kind = Request(quint8(header[0]));
    const quint32 length = qFromBigEndian<quint32>(header.constData() + 1);
    // A frame that declares more than kMaxPayload is refused before its bytes are awaited.
    if (length > quint32(kMaxPayload)) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < kHeaderSize + qint64(length))
        return;
    socket->read(kHeaderSize);
    const QByteArray payload = socket->read(length);
    // Any later bytes on this connection are ignored.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);

    switch (kind) {
    case Request::Query: {
        QByteArray answer(4, Qt::Uninitialized);
        // m_multiple is optional. When it is set and returns true, the answer is 0, which no
        // client accepts as a match.
        const quint32 value = (m_multiple && m_multiple()) ? 0 : m_token;
        qToBigEndian<quint32>(value, answer.data());
        socket->write(answer);
        socket->disconnectFromServer();
        break;
    }
    case Request::Restore:
        // The socket is released before the signal is emitted, so the slot cannot keep the sender
        // waiting.
        socket->disconnectFromServer();
        emit restoreRequested();
        break;
    case Request::Open: {
        QString name = QString::fromUtf8(payload);
        // The name ends at its first NUL character, if there is one.
        if (name.contains(QChar(0)))
            name.truncate(name.indexOf(QChar(0)));
        // The sender is released before the file is opened: opening may ask
        // the user something, and the other copy must not wait on that.
        socket->write(QByteArray(1, '\1'));
        socket->disconnectFromServer();
        if (!name.isEmpty())
            emit openRequested(name);
        break;
    }
    default:
        // An unknown request byte ends the connection without an answer.
        socket->abort();
        break;
    }
}

} // namespace instance
