/*
 * Opens and flocks a folder's lock file, retrying any call interrupted by a signal. The caller
 * keeps the returned descriptor open for as long as it holds the folder.
 */
#include "FolderLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace folderlock {

int open(const QString &folder, Create create)
{
    const QByteArray name = QFile::encodeName(folder + QStringLiteral("/lock"));
    int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW;
    if (create == Create::IfMissing)
        flags |= O_CREAT;
    else if (create == Create::New)
        flags |= O_CREAT | O_EXCL;
    int fd;
    do
        fd = ::open(name.constData(), flags, 0600);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool tryLock(int fd)
{
    int r;
    do
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

int take(const QString &folder, Create create)
{
    const int fd = open(folder, create);
    if (fd < 0)
        return -1;
    // A descriptor that cannot be locked is closed, so a refused attempt leaks nothing.
    if (!tryLock(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace folderlock
