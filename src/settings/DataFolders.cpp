#include "DataFolders.h"

#include "RunFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace datafolders {

namespace {

QString withSeparator(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// Every missing folder on the way is made 0700; existing ones are left as
// they are.
bool makePathForUser(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    qsizetype at = 0;
    while (at >= 0) {
        at = clean.indexOf(u'/', at + 1);
        const QByteArray prefix = QFile::encodeName(at < 0 ? clean : clean.left(at));
        if (::mkdir(prefix.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(clean).isDir();
}

} // namespace

bool makePrivateFolder(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(p.constData(), 0700) != 0)
        return false;
    return true;
}

QString applicationDataHome()
{
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return generic.isEmpty() ? QString() : generic + QStringLiteral("/Velloran");
}

QString dataFolderBase(const QString &dataHome)
{
    const QString home = withSeparator(dataHome);
    if (home != QLatin1String("/"))
        return home + QStringLiteral("Quillora/");
    const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return withSeparator(exeDir);
}

void ensureFolder(const QString &folder)
{
    QDir().mkpath(folder);
}

QString privateTempFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists()) {
        const QString folder = runtime + QStringLiteral("/quillora");
        if (makePrivateFolder(folder))
            return withSeparator(folder);
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return QString();
    QDir().mkpath(cache);
    const QString folder = cache + QStringLiteral("/quillora-tmp");
    return makePrivateFolder(folder) ? withSeparator(folder) : QString();
}

QString stateHome()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.isEmpty() && QDir::isAbsolutePath(state))
        return QDir::cleanPath(state);
    return QDir::homePath() + QStringLiteral("/.local/state");
}

QString autosaveFolder()
{
    const QString parent = stateHome() + QStringLiteral("/Velloran/Quillora");
    if (!makePathForUser(parent))
        return QString();
    const QString folder = parent + QStringLiteral("/Autosave");
    return makePrivateFolder(folder) ? withSeparator(folder) : QString();
}

QString runFolder()
{
    // Destroyed, and so removed, when the program ends normally; what a
    // killed copy leaves is removed at a later start.
    static const TRunFolder folder(privateTempFolder());
    return folder.path();
}

} // namespace datafolders
