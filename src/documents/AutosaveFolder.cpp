#include "AutosaveFolder.h"

#include "Autosave.h"
#include "common/FolderLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kLockName[] = "lock";

QByteArray lockPath(const QString &folder)
{
    return QFile::encodeName(QDir(folder).filePath(QLatin1String(kLockName)));
}

bool isOnlyTheLock(const QString &folder)
{
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    return left.isEmpty() || left == QStringList{QLatin1String(kLockName)};
}

} // namespace

TAutosaveFolder::TAutosaveFolder(const QString &root)
    : m_root(root)
{
}

TAutosaveFolder::~TAutosaveFolder()
{
    release(m_own, false);
    for (Held &held : m_orphans)
        release(held, false);
}

QString TAutosaveFolder::own()
{
    if (m_own.fd >= 0 || m_root.isEmpty())
        return m_own.folder;
    // A copy looking for orphans may take the lock of a folder we have just
    // made before we do; then that folder is its, and we make another.
    for (int attempt = 0; attempt < 8; ++attempt) {
        QByteArray name = QFile::encodeName(QDir(m_root).filePath(QStringLiteral("copy-XXXXXX")));
        if (!::mkdtemp(name.data()))
            return QString();
        const QString folder = QFile::decodeName(name);
        const int fd = folderlock::take(folder, folderlock::Create::IfMissing);
        if (fd >= 0) {
            m_own = {folder, fd};
            return folder;
        }
    }
    return QString();
}

QStringList TAutosaveFolder::takeOverOrphans()
{
    QStringList taken;
    if (m_root.isEmpty())
        return taken;
    const QFileInfoList folders = QDir(m_root).entryInfoList({QStringLiteral("copy-*")},
                                                             QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                                                             QDir::Time | QDir::Reversed);
    for (const QFileInfo &info : folders) {
        const QString folder = info.absoluteFilePath();
        if (folder == m_own.folder || info.ownerId() != ::getuid())
            continue;
        bool held = false;
        for (const Held &h : std::as_const(m_orphans))
            held = held || h.folder == folder;
        if (held)
            continue;
        // A folder without a lock file is one being made right now.
        const int fd = folderlock::take(folder, folderlock::Create::No);
        if (fd < 0)
            continue;
        m_orphans << Held{folder, fd};
        taken << folder;
    }
    return taken;
}

void TAutosaveFolder::removeAll()
{
    if (m_own.fd >= 0)
        autosave::removeRun(m_own.folder);
    release(m_own, true);
    for (Held &held : m_orphans) {
        autosave::removeRun(held.folder);
        release(held, true);
    }
    m_orphans.clear();
}

void TAutosaveFolder::release(Held &held, bool removeIfEmpty)
{
    if (held.fd < 0)
        return;
    // The lock file goes while we still hold it: a copy looking for orphans
    // then finds nothing to take in a folder on its way out.
    if (removeIfEmpty && isOnlyTheLock(held.folder)) {
        ::unlink(lockPath(held.folder).constData());
        ::rmdir(QFile::encodeName(held.folder).constData());
    }
    ::close(held.fd);
    held = Held{};
}
