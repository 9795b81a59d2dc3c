#pragma once

#include "plugins/Plugins.h"

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class TActionList;
class TDocumentFiles;
class TDocumentSet;
class TMainForm;

// The plug-ins in the main window: their menu items by kind, their
// shortcuts, running them on the active document, and the Plug-in Manager.
class TPluginCommands : public QObject
{
    Q_OBJECT
public:
    TPluginCommands(TMainForm *owner, TActionList *actions, TDocumentSet *documents, TDocumentFiles *files);
    ~TPluginCommands() override;

    // Once, after the settings are read: every plug-in of the folder loaded
    // and placed in the menus.
    void LoadPlugins(const QString &folder);
    void UnloadPlugins();
    void RunPlugin(int index);

    // The Plug-in Manager's work; parent is the window that stays in front.
    void About(int index, QWidget *parent);
    void Configure(int index, QWidget *parent);
    // Unloads the plug-in, deletes its file and takes its command away, so
    // nothing reaches it any more; false, after the message, when the file
    // could not be deleted.
    bool Remove(int index, QWidget *parent);
    // "&Plug-In Manager...": after a removal the main window closes.
    void showManager();

    TPlugins &plugins() { return m_plugins; }
    // The command of a plug-in (menu item and shortcut), or none.
    QAction *commandOf(int index) const { return m_commands.value(index); }

private:
    void place(int index);
    // A call that did not come back leaves the plug-in off for this run.
    bool call(int index, QWidget *parent, char op, qint64 number = 0, const QByteArray &text = {});
    void retire(int index);

    TMainForm *m_owner;
    TActionList *m_actions;
    TDocumentSet *m_documents;
    TDocumentFiles *m_files;
    TPlugins m_plugins;
    QList<QAction *> m_commands;
    QAction *m_importSeparator = nullptr;
    QAction *m_exportSeparator = nullptr;
};
