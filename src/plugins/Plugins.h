#pragma once

#include "PluginHost.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcPlugins)

// One loaded plug-in. Its place in TPlugins is its identity: menu items and
// shortcut actions carry the index.
struct TPlugin
{
    std::unique_ptr<TPluginHost> LibraryHandle; // null once unloaded
    int PluginKind = -1;
    QString MenuCaption;
    QString MenuHint;
    QString LibraryFileName; // without folder
    bool HasRun = false, HasAbout = false, HasConfigure = false;
    quint16 ShortCut = 0; // PluginShortCut's code, 0 for none
    // It crashed or was stopped this run: it is not called again.
    bool Broken = false;
    // Removed in the Plug-in Manager: unloaded, its file deleted.
    bool Removed = false;
};

// The plug-ins of the plug-ins folder, found once per run.
class TPlugins
{
public:
    TPlugins() = default;
    ~TPlugins() { UnloadPlugins(); }

    // The "*.plg" files of the folder (no subfolders, any case of the
    // extension) in the order the file system lists them. A folder or file
    // that someone else owns or may write to is skipped with a log line.
    static QStringList pluginFiles(const QString &folder);

    // Loads every plug-in file, each in a host process of its own started
    // from hostProgram; one that does not load or lacks PluginInfo is
    // skipped with a log line.
    void LoadPlugins(const QString &folder, const QString &hostProgram);
    void UnloadPlugins();

    int count() const { return int(m_list.size()); }
    TPlugin &at(int index) { return m_list[std::size_t(index)]; }
    const TPlugin &at(int index) const { return m_list[std::size_t(index)]; }

    // Unloads the plug-in and deletes its file; the entry stays, empty, so
    // that the indices of the others do not move. False with the reason
    // when the file cannot be deleted.
    bool Remove(int index, QString *reason);

private:
    QString m_folder;
    std::vector<TPlugin> m_list;
};

namespace plugins {
// quillora-plugin-host: beside the program, else where the build made it.
QString hostProgram();
// How long a plug-in's host may take to load it and answer PluginInfo.
constexpr int kLoadTimeoutMs = 5000;
} // namespace plugins
