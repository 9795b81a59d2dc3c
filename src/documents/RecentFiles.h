#pragma once

#include <QStringList>

// The most recently used files, newest first, at most `capacity` of them. A
// name already in the list (ignoring case) leaves the list as it is.
class TRecentFiles
{
public:
    explicit TRecentFiles(int capacity = 4, const QStringList &files = {});

    int capacity() const { return m_capacity; }
    const QStringList &files() const { return m_files; }
    // False when the name was already there (nothing changes).
    bool add(const QString &name);

private:
    int m_capacity;
    QStringList m_files;
};
