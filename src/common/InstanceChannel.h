#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

// Copies of the program talk over one local socket per running copy, in a
// folder only this user can enter. A request is one byte of kind, a 32-bit
// big-endian length and that many bytes of UTF-8; the connecting process must
// belong to the same user or it is dropped unanswered.
namespace instance {

// Every copy starts with this token; "Open in New Window" bumps it so the
// running copy stops answering later starts as "the one".
constexpr quint32 kInitialToken = 0x51554C31; // "QUL1"

enum class Request : quint8 {
    Query = 1,   // answered with the token (0 when multiple instances are allowed)
    Restore = 2, // posted: no answer
    Open = 3,    // answered with one byte once the file has been handed on
};

// Names longer than this are refused; a path never comes near it.
constexpr int kMaxPayload = 64 * 1024;

// A copy sends its whole request at once; a connection that has not within
// this time is dropped, so idle or half-sent requests cannot pile up.
constexpr int kRequestTimeoutMs = 3000;
// Connections held at one time; more are closed as they come.
constexpr int kMaxConnections = 32;

// All arguments joined by single blanks and trimmed: a path with blanks that
// arrived unquoted is put back together.
QString commandLineText(const QStringList &arguments);

// The name as the running copy must read it: the running copy was started in
// another folder, so a relative name is made absolute against `folder`, the
// working folder of the copy that was given it. Empty stays empty.
QString absoluteName(const QString &name, const QString &folder);

// Canonical form of the longest part of the path that exists, with the rest
// kept as written (relative names are taken from the current folder).
QString expandLongPath(const QString &path);

// Where this user's copies keep their sockets (private, ends in a separator).
// Empty when no private folder can be made.
QString defaultFolder();

// The socket of the first running copy whose answer to Query equals the token,
// or empty. Sockets nobody listens on any more (a crashed copy) are removed.
QString findRunningCopy(const QString &folder, quint32 token, int timeoutMs = 2000);

// Asks the copy to come to the front, then hands it the command line when there
// is one, waiting until it has taken it. False with a message on failure.
bool handOver(const QString &socketPath, const QString &commandLine, QString *error, int timeoutMs = 5000);

class TInstanceServer : public QObject
{
    Q_OBJECT
public:
    explicit TInstanceServer(QObject *parent = nullptr);
    ~TInstanceServer() override;

    // Listens on a socket of this process inside the folder.
    bool listen(const QString &folder);
    QString socketPath() const;

    quint32 token() const { return m_token; }
    void setToken(quint32 token) { m_token = token; }
    // Asked on every Query, so a changed setting takes effect at once.
    void setMultipleInstances(std::function<bool()> allowed) { m_multiple = std::move(allowed); }

signals:
    void restoreRequested();
    // The name is data: the receiver opens it as a document, nothing more.
    void openRequested(const QString &fileName);

private:
    void accept();
    void readFrom(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
    int m_connections = 0;
    quint32 m_token = kInitialToken;
    std::function<bool()> m_multiple;
};

} // namespace instance
