#include "RunFolder.h"

#include "common/FolderLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral("run-");
// A folder is made under this name and renamed to its run- name only once
// its lock is held, so no other copy ever sees a run- folder without a lock
// that is being taken.
const QString kClaimPrefix = QStringLiteral(".claim-");
// A claim older than this was interrupted before it got its name.
constexpr qint64 kClaimAgeSeconds = 60;

QString withSeparator(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// A real folder of this user: never a link, never someone else's.
bool ownFolder(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

} // namespace

TRunFolder::TRunFolder(const QString &base)
{
    if (base.isEmpty() || !ownFolder(base))
        return;
    const QString dir = withSeparator(base);
    QByteArray claim = QFile::encodeName(dir + kClaimPrefix + QStringLiteral("XXXXXX"));
    if (!::mkdtemp(claim.data())) // 0700
        return;
    const QString claimed = QFile::decodeName(claim);
    const int fd = folderlock::open(claimed, folderlock::Create::New);
    if (fd < 0 || !folderlock::tryLock(fd)) {
        if (fd >= 0)
            ::close(fd);
        QDir(claimed).removeRecursively();
        return;
    }
    const QString name = kPrefix + QString::number(::getpid()) + u'-' + claimed.right(6);
    const QByteArray target = QFile::encodeName(dir + name);
    if (::renameat2(AT_FDCWD, claim.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0) {
        ::close(fd);
        QDir(claimed).removeRecursively();
        return;
    }
    m_lock = fd;
    m_path = dir + name + u'/';
}

TRunFolder::~TRunFolder()
{
    if (m_lock < 0)
        return;
    // Emptied while still locked: no other copy takes it for abandoned
    // halfway through.
    QDir(m_path).removeRecursively();
    ::close(m_lock);
}

int TRunFolder::forEachAbandoned(const QString &base, const std::function<void(const QString &path)> &dispose)
{
    if (base.isEmpty() || !ownFolder(base))
        return 0;
    const QString dir = withSeparator(base);
    const QStringList names = QDir(dir).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    int count = 0;
    for (const QString &name : names) {
        const QString path = dir + name;
        if (!ownFolder(path))
            continue;
        if (name.startsWith(kPrefix)) {
            const int fd = folderlock::open(path, folderlock::Create::No);
            if (fd < 0) {
                // Named only after its lock was made: a folder without one
                // is what an interrupted removal left.
                if (errno == ENOENT) {
                    ++count;
                    dispose(path + u'/');
                }
                continue;
            }
            if (folderlock::tryLock(fd)) {
                ++count;
                dispose(path + u'/');
            }
            ::close(fd);
        } else if (name.startsWith(kClaimPrefix)) {
            const QDateTime made = QFileInfo(path).lastModified();
            if (made.secsTo(QDateTime::currentDateTime()) < kClaimAgeSeconds)
                continue;
            const int fd = folderlock::open(path, folderlock::Create::No);
            if (fd < 0 || folderlock::tryLock(fd))
                QDir(path).removeRecursively();
            if (fd >= 0)
                ::close(fd);
        }
    }
    return count;
}

int TRunFolder::removeAbandoned(const QString &base, const std::function<void(const QString &path)> &beforeRemoving)
{
    return forEachAbandoned(base, [&beforeRemoving](const QString &path) {
        if (beforeRemoving)
            beforeRemoving(path);
        QDir(path).removeRecursively();
    });
}
