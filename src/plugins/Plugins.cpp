/*
 * Finds the plug-in files of one folder, starts a host process for each, and keeps one TPlugin per
 * successful start. The folder and each file must pass the PluginTrust check before any host
 * starts. Entries are never erased: Remove releases the host and marks the entry, so the indices
 * held by menu items stay valid. UnloadPlugins, also run by the destructor, drops every host but
 * keeps the entries.
 */
#include "Plugins.h"

#include "PluginTrust.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcPlugins, "quillora.plugins")

namespace {

// Why the path may not be loaded from, or empty when it may.
QString distrust(const QString &path)
{
    // A path stat cannot read yields a reason, so it is skipped rather than let through.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("it cannot be examined");
    const char *reason = plugins::untrustedReason(st, ::getuid());
    return reason ? QString::fromLatin1(reason) : QString();
}

} // namespace

QStringList TPlugins::pluginFiles(const QString &folder)
{
    // A missing folder gives an empty list with no log line; only a folder that exists but fails
    // the trust check is logged.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    if (const QString why = distrust(folder); !why.isEmpty()) {
        qCWarning(lcPlugins).noquote()
            << QStringLiteral("plug-in folder %1 skipped: %2").arg(QDir::cleanPath(folder), why);
        return {};
    }
    QStringList files;
    // QDirIterator lists in the file system's own order.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        // The test is on the end of the whole path: "a.PLG" matches, "a.plg.bak" does not.
        if (!path.endsWith(QLatin1String(".plg"), Qt::CaseInsensitive))
            continue;
        if (const QString why = distrust(path); !why.isEmpty()) {
            qCWarning(lcPlugins).noquote() << QStringLiteral("plug-in %1 skipped: %2").arg(path, why);
            continue;
        }
        files << path;
    }
    return files;
}

void TPlugins::LoadPlugins(const QString &folder, const QString &hostProgram)
{
    m_folder = folder;
    for (const QString &path : pluginFiles(folder)) {
        auto host = std::make_unique<TPluginHost>();
        QString why;
        // Starts run one after another, each allowed up to kLoadTimeoutMs. Three plug-ins that
        // never answer delay loading by 15 seconds. A failed start leaves no entry.
        if (!host->start(hostProgram, path, plugins::kLoadTimeoutMs, &why)) {
            qCWarning(lcPlugins).noquote() << QStringLiteral("plug-in %1 skipped: %2").arg(path, why);
            continue;
        }
        TPlugin plugin;
        const TPluginHost::Info &info = host->info();
        plugin.PluginKind = info.kind;
        plugin.MenuCaption = info.caption;
        plugin.MenuHint = info.hint;
        plugin.LibraryFileName = QFileInfo(path).fileName();
        plugin.HasRun = info.hasRun;
        plugin.HasAbout = info.hasAbout;
        plugin.HasConfigure = info.hasConfigure;
        // The code is kept only when the plug-in exports PluginShortCut; otherwise 0, meaning
        // none.
        plugin.ShortCut = info.hasShortcut ? info.shortcut : 0;
        plugin.LibraryHandle = std::move(host);
        m_list.push_back(std::move(plugin));
    }
}

void TPlugins::UnloadPlugins()
{
    for (TPlugin &plugin : m_list)
        plugin.LibraryHandle.reset();
}

bool TPlugins::Remove(int index, QString *reason)
{
    if (index < 0 || index >= count())
        return false;
    TPlugin &plugin = at(index);
    // The host is released first, and the entry is marked Removed even if the deletion below
    // fails.
    plugin.LibraryHandle.reset();
    plugin.Removed = true;
    QFile file(QDir(m_folder).filePath(plugin.LibraryFileName));
    // A file that is already gone counts as removed.
    if (file.exists() && !file.remove()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return true;
}

namespace plugins {

QString hostProgram()
{
    // A host beside the executable is preferred. The build-time path is returned without an
    // executable check.
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1String("/quillora-plugin-host");
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QString::fromUtf8(QUILLORA_PLUGIN_HOST_BUILT);
}

} // namespace plugins
