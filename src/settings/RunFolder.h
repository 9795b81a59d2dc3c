#pragma once

#include <QString>

#include <functional>

// A private folder (0700) that belongs to one running copy of the program,
// beside the folders of the other copies under a common base folder. The
// owner holds an advisory lock on a file inside it for as long as it runs.
// The system lets go of that lock however the process ends, a SIGKILL or a
// power cut included, so a folder whose lock another process can take was
// left by a copy that no longer runs, and a folder whose lock is held is
// never touched by anyone but its owner.
class TRunFolder
{
public:
    // Makes base/run-<pid>-XXXXXX and takes its lock. Invalid when the base
    // folder cannot hold it.
    explicit TRunFolder(const QString &base);
    // Removes the folder with everything in it, then lets go of the lock.
    ~TRunFolder();
    TRunFolder(const TRunFolder &) = delete;
    TRunFolder &operator=(const TRunFolder &) = delete;

    bool isValid() const { return m_lock >= 0; }
    // Ends in a separator; empty when invalid.
    QString path() const { return m_path; }

    // Hands each folder under base that was left by a copy that no longer
    // runs to dispose, holding its lock meanwhile: two copies that start
    // together never dispose of the same folder. Returns how many there were.
    static int forEachAbandoned(const QString &base, const std::function<void(const QString &path)> &dispose);
    // forEachAbandoned that removes them; beforeRemoving is told each first.
    static int removeAbandoned(const QString &base, const std::function<void(const QString &path)> &beforeRemoving = {});

private:
    QString m_path;
    int m_lock = -1;
};
