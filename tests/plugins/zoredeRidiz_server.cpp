// A stand-in for the ZoredeRidiz server: listens where the real one would,
// and writes every record it receives as a line of the file named by
// ZOREDERIDIZ_TEST_LOG ("attach 1234 0 0", "command 32771 0 1"), after a
// first line "started PID". ZOREDERIDIZ_TEST_DELAY_MS delays the listening,
// as a program that takes a while to start. It runs until it is killed.
#include "plugins/ZoredeRidizLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

void note(const QString &line)
{
    QFile log(qEnvironmentVariable("ZOREDERIDIZ_TEST_LOG"));
    if (log.open(QIODevice::Append))
        log.write(line.toUtf8() + '\n');
}

QString nameOf(quint32 message)
{
    switch (message) {
    case TZoredeRidizLink::Attach:
        return QStringLiteral("attach");
    case TZoredeRidizLink::Detach:
        return QStringLiteral("detach");
    case TZoredeRidizLink::Command:
        return QStringLiteral("command");
    }
    return QString::number(message);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    note(QStringLiteral("started %1 with %2 arguments").arg(QCoreApplication::applicationPid()).arg(argc - 1));
    QThread::msleep(qEnvironmentVariableIntValue("ZOREDERIDIZ_TEST_DELAY_MS"));
    const QString path = TZoredeRidizLink::socketPath();
    QDir().mkpath(QFileInfo(path).path());
    QLocalServer::removeServer(path);
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(path)) {
        note(QStringLiteral("cannot listen: ") + server.errorString());
        return 1;
    }
    QObject::connect(&server, &QLocalServer::newConnection, [&server] {
        while (QLocalSocket *client = server.nextPendingConnection()) {
            auto take = [client] {
                while (client->bytesAvailable() >= TZoredeRidizLink::RecordSize) {
                    const auto record = TZoredeRidizLink::decode(client->read(TZoredeRidizLink::RecordSize));
                    note(QStringLiteral("%1 %2 %3 %4")
                             .arg(nameOf(record->message))
                             .arg(record->first)
                             .arg(record->second)
                             .arg(record->flags));
                }
            };
            QObject::connect(client, &QLocalSocket::readyRead, take);
            QObject::connect(client, &QLocalSocket::disconnected, client, [client, take] {
                take();
                client->deleteLater();
            });
        }
    });
    return app.exec();
}
