#include "ZoredeRidizLink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcZoredeRidiz, "quillora.zoredeRidiz")

namespace {

// A socket in the runtime folder is the user's own, but the folder may be
// a fallback elsewhere: the peer must be a process of this user, or it
// would learn what we type commands for and could pose as the server.
bool peerIsThisUser(const QLocalSocket &socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == geteuid();
}

enum class Reached { Yes, NoServer, ForeignServer };

Reached reach(QLocalSocket &socket)
{
    socket.connectToServer(TZoredeRidizLink::socketPath());
    if (!socket.waitForConnected(500))
        return Reached::NoServer;
    if (!peerIsThisUser(socket)) {
        socket.abort();
        return Reached::ForeignServer;
    }
    return Reached::Yes;
}

} // namespace

QByteArray TZoredeRidizLink::encode(const Record &record)
{
    QByteArray bytes(RecordSize, '\0');
    const quint32 words[4] = {record.message, record.first, record.second, record.flags};
    for (int i = 0; i < 4; ++i)
        qToLittleEndian<quint32>(words[i], bytes.data() + 4 * i);
    return bytes;
}

std::optional<TZoredeRidizLink::Record> TZoredeRidizLink::decode(const QByteArray &bytes)
{
    if (bytes.size() != RecordSize)
        return std::nullopt;
    const char *p = bytes.constData();
    return Record{qFromLittleEndian<quint32>(p), qFromLittleEndian<quint32>(p + 4), qFromLittleEndian<quint32>(p + 8),
                  qFromLittleEndian<quint32>(p + 12)};
}

QString TZoredeRidizLink::socketPath()
{
    // Qt's runtime location is $XDG_RUNTIME_DIR, or a private folder of its
    // own (checked to be the user's, mode 0700) when that is not set.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/zoredeRidiz/main-window");
}

bool TZoredeRidizLink::serverAnswers()
{
    QLocalSocket socket;
    return reach(socket) == Reached::Yes;
}

bool TZoredeRidizLink::post(const Record &record)
{
    QLocalSocket socket;
    switch (reach(socket)) {
    case Reached::NoServer:
        return false;
    case Reached::ForeignServer:
        qCWarning(lcZoredeRidiz).noquote()
            << QStringLiteral("the ZoredeRidiz socket %1 belongs to another user: not used").arg(socketPath());
        return false;
    case Reached::Yes:
        break;
    }
    socket.write(encode(record));
    // A local socket takes sixteen bytes at once; waiting for the write is
    // not waiting for the server.
    const bool written = socket.waitForBytesWritten(500) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    return written;
}

bool TZoredeRidizLink::StartLink(const QString &location, int waitMs)
{
    const Record attach{Attach, quint32(QCoreApplication::applicationPid()), 0, 0};
    if (post(attach))
        return true;
    const QFileInfo program(location);
    if (location.isEmpty() || !program.isFile() || !program.isExecutable())
        return false;
    // Detached: the server outlives us and serves other programs; it gets
    // none of our standard streams, which may be a pipe someone waits on.
    QProcess server;
    server.setProgram(program.absoluteFilePath());
    server.setWorkingDirectory(program.absolutePath());
    server.setStandardInputFile(QProcess::nullDevice());
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    if (!server.startDetached())
        return false;
    QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        if (post(attach))
            return true;
        QThread::msleep(25);
    }
    return post(attach);
}

void TZoredeRidizLink::StopLink()
{
    post({Detach, quint32(QCoreApplication::applicationPid()), 0, 0});
}

bool TZoredeRidizLink::SendCommand(int number)
{
    return post({Command, quint32(number), 0, RaiseWindow});
}
