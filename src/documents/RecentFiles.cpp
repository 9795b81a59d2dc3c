/*
 * Keeps a newest-first list of names capped at 1 to 20, dropping the oldest names once a new one
 * exceeds the cap.
 */
#include "RecentFiles.h"

TRecentFiles::TRecentFiles(int capacity, const QStringList &files)
    : m_capacity(qBound(1, capacity, 20))
    , m_files(files.mid(0, m_capacity))
{
}

bool TRecentFiles::add(const QString &name)
{
    for (const QString &f : std::as_const(m_files))
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    m_files.prepend(name);
    while (m_files.size() > m_capacity)
        m_files.removeLast();
    return true;
}
