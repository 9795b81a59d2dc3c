#include "DesktopOpen.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace desktop {

bool open(const QUrl &url)
{
    if (!url.isValid())
        return false;
    // Platforms without desktop services (a headless one) refuse at once,
    // and the launcher is asked directly.
    if (QDesktopServices::openUrl(url))
        return true;
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (launcher.isEmpty())
        return false;
    // An argument list, never a shell line: the name reaches the launcher as it is.
    return QProcess::startDetached(launcher, {url.isLocalFile() ? url.toLocalFile() : url.toString()});
}

bool openFile(const QString &path)
{
    return open(QUrl::fromLocalFile(path));
}

} // namespace desktop
