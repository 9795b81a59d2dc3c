#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include <csignal>
#include <sys/types.h>

// LibreOffice processes as /proc shows them, for tests that must know
// whether a conversion still runs or was left behind.
namespace testoffice {

// The live processes whose command line contains the text.
inline QList<pid_t> processesWith(const QString &text)
{
    QList<pid_t> found;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (!cmdline.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = cmdline.readAll();
        const QByteArray state = stat.readAll();
        const bool zombie = state.mid(state.lastIndexOf(')') + 2, 1) == "Z";
        if (!zombie && QString::fromLocal8Bit(line).contains(text))
            found << pid_t(pid.toInt());
    }
    return found;
}

// Whether some LibreOffice still works with a profile inside the folder.
inline bool worksIn(const QString &folder)
{
    return !processesWith(QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(folder).toString()).isEmpty();
}

// Ends what a test started and left running (a Writer told to open a file).
inline void killAllWith(const QString &text)
{
    for (pid_t pid : processesWith(text))
        ::kill(pid, SIGKILL);
}

// What LibreOffice makes of a file, converted headless to `format` ("fodt",
// "html" ...) in `folder` with a private profile there; empty when it is not
// installed or wrote nothing (it exits 0 on failure too).
inline QByteArray convertedBy(const QString &file, const QString &format, const QString &folder)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return {};
    QProcess p;
    p.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(folder + QStringLiteral("/profile")).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"),
                      folder, file});
    if (!p.waitForFinished(180000))
        p.kill();
    QFile out(folder + u'/' + QFileInfo(file).completeBaseName() + u'.' + format.section(u':', 0, 0));
    return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
}

} // namespace testoffice
