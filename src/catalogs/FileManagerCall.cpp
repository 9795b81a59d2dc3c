/*
 * Asks the desktop file manager over the session bus to show a path's properties window, and
 * reports the outcome through done instead of a return value. Both the missing-bus case and the
 * bus reply arrive from the event loop, so code after showItemProperties runs before done.
 */
#include "FileManagerCall.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <QUrl>

TFileManagerCall::TFileManagerCall(QObject *parent)
    : QObject(parent)
{
}

void TFileManagerCall::showItemProperties(const QString &path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Told after the caller returned, like every other answer.
        QTimer::singleShot(0, this, [this, path] { emit done(path, false, QStringLiteral("no session bus")); });
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("ShowItemProperties"));
    // The arguments are a list holding the path as one fully encoded file URL, then an empty
    // string.
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    // A reply that does not come within kTimeoutMs ends as an error reply, so it is reported as
    // not shown.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, path](QDBusPendingCallWatcher *w) {
        // This uses deleteLater rather than delete because the watcher is still emitting finished.
        w->deleteLater();
        const QDBusPendingReply<> reply = *w;
        if (reply.isError())
            emit done(path, false, reply.error().message());
        else
            emit done(path, true, QString());
    });
}
