#pragma once

#include <QString>

// The "lock" file by which a running copy claims a folder of its own. The
// kernel drops an flock however the process ends, SIGKILL and power cuts
// included, so a lock that can be taken belongs to a copy that is gone.
namespace folderlock {

enum class Create { No, IfMissing, New };

// The descriptor of folder/lock, opened for locking but not locked; -1 with
// errno set when it cannot be opened (ENOENT: there is none). Never follows a
// link, and close-on-exec: programs we start must not inherit the lock and
// keep a dead copy looking alive.
int open(const QString &folder, Create create);
// Takes the lock without waiting; false when another process holds it.
bool tryLock(int fd);
// open and tryLock together: the locked descriptor, or -1.
int take(const QString &folder, Create create);

} // namespace folderlock
