#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Each running copy keeps its autosave copies in a folder of its own below the
// autosave root and holds a lock on that folder's "lock" file for as long as it
// runs. The kernel lets go of the lock when the process ends, however it ends,
// so a folder whose lock can be taken belongs to a copy that is gone: its
// files are the ones to offer for recovery. A copy writes only into its own
// folder and removes only its own files and those of the folders it took over.
class TAutosaveFolder
{
public:
    // `root` is the private folder that holds the copies' folders; empty
    // means autosave has nowhere to go.
    explicit TAutosaveFolder(const QString &root);
    // Lets go of every lock; the files stay where they are.
    ~TAutosaveFolder();
    TAutosaveFolder(const TAutosaveFolder &) = delete;
    TAutosaveFolder &operator=(const TAutosaveFolder &) = delete;

    QString root() const { return m_root; }

    // This copy's folder, made and locked at the first call, so that a copy
    // that never autosaves leaves nothing behind. Empty when it cannot be made.
    QString own();

    // The folders of copies no longer running, oldest first. From now on this
    // copy holds their locks, so no other copy offers them as well, and a
    // normal exit of this copy removes their files.
    QStringList takeOverOrphans();

    // The autosave files of this copy and of the folders it took over are
    // deleted (the run from 1 up to the first gap); a folder left with nothing
    // but its lock goes as well.
    void removeAll();

private:
    struct Held
    {
        QString folder;
        int fd = -1;
    };
    void release(Held &held, bool removeIfEmpty);

    QString m_root;
    Held m_own;
    QList<Held> m_orphans;
};
