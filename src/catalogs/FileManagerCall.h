#pragma once

#include <QObject>
#include <QString>

// Asks the desktop's file manager, over the session bus, to show its own
// properties window of a path (org.freedesktop.FileManager1). The answer
// comes back as a signal so that the window never waits on the bus; no
// answer within the time-out counts as a refusal.
class TFileManagerCall : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 2000;

    explicit TFileManagerCall(QObject *parent = nullptr);

    // One call; `done` follows exactly once for it.
    void showItemProperties(const QString &path);

signals:
    // shown: the file manager took the call; otherwise `why` says what the
    // bus answered.
    void done(const QString &path, bool shown, const QString &why);
};
