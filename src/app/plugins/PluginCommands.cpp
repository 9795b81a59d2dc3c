/*
 * Connects the loaded plug-ins to the main window. LoadPlugins loads them through TPlugins, and
 * place gives each one a QAction that goes into the menu its kind's rule names and gets its
 * shortcut when that shortcut is free. Each QAction is stored in m_commands at the plug-in's own
 * index. RunPlugin takes from the active document what the kind's rule asks for, calls the plug-in
 * through call and plugincall::run, and applies the answer as the rule says. A failed call retires
 * the plug-in, and Remove leaves a null in the removed plug-in's slot so later indices still
 * match.
 */
#include "PluginCommands.h"

#include "FrmPlugMan.h"
#include "PluginCall.h"

#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "commands/IconTable.h"
#include "common/Messages.h"
#include "common/Version.h"
#include "editor/RichEditPro.h"
#include "plugins/PluginKinds.h"
#include "plugins/PluginShortcut.h"

#include <QAction>
#include <algorithm>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextDocument>

using namespace plugins;

namespace {

// Plug-ins see paragraph ends as LF, as text on this system has them.
QByteArray toPlugin(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.toUtf8();
}

} // namespace

TPluginCommands::TPluginCommands(TMainForm *owner, TActionList *actions, TDocumentSet *documents,
                                 TDocumentFiles *files)
    : QObject(owner)
    , m_owner(owner)
    , m_actions(actions)
    , m_documents(documents)
    , m_files(files)
{
    actions->bind(QStringLiteral("ToolsPlugIn"), [this] { showManager(); });
}

TPluginCommands::~TPluginCommands() = default;

void TPluginCommands::LoadPlugins(const QString &folder)
{
    m_plugins.LoadPlugins(folder, hostProgram());
    // Plug-ins are placed in loading order, so place(i) appends command i to m_commands and
    // commandOf(i) finds it there.
    for (int i = 0; i < m_plugins.count(); ++i)
        place(i);
}

void TPluginCommands::UnloadPlugins()
{
    m_plugins.UnloadPlugins();
}

void TPluginCommands::place(int index)
{
    const TPlugin &plugin = m_plugins.at(index);
    const MenuPlace where = ruleOf(plugin.PluginKind).place;
    auto *command = new QAction(plugin.MenuCaption, m_owner);
    command->setObjectName(QStringLiteral("Plugin%1").arg(index));
    command->setData(index);
    // The hint is split at '|': the tooltip is the first part and the status tip the last, so
    // "Count|Counts words" gives "Count" and "Counts words"; a hint without '|' gives the whole
    // hint to both.
    command->setToolTip(plugin.MenuHint.section(QLatin1Char('|'), 0, 0));
    command->setStatusTip(plugin.MenuHint.section(QLatin1Char('|'), -1));
    command->setIcon(QIcon::fromTheme(icons::nameFor(77)));
    connect(command, &QAction::triggered, this, [this, index] { RunPlugin(index); });
    m_commands << command;

    if (where == MenuPlace::PlugIns) {
        // On an empty menu value(0) is null and insertAction appends; otherwise the new command
        // goes before the current first item.
        QMenu *menu = m_actions->menu(QStringLiteral("PluginsMenu"));
        // Found later, listed higher.
        menu->insertAction(menu->actions().value(0), command);
        // Once any plug-in is in the menu, the placeholder item of the empty menu is hidden;
        // Remove shows it again.
        if (QAction *empty = m_actions->action(QStringLiteral("PluginsEmpty")))
            empty->setVisible(false);
    } else if (where == MenuPlace::Import || where == MenuPlace::Export) {
        const bool import = where == MenuPlace::Import;
        QMenu *menu = m_actions->menu(import ? QStringLiteral("ToolsImportMenu") : QStringLiteral("ToolsExportMenu"));
        QAction *&separator = import ? m_importSeparator : m_exportSeparator;
        // Each menu gets one separator, added with the first plug-in of that kind, so plug-ins sit
        // below the menu's own import or export items.
        if (!separator)
            separator = menu->addSeparator();
        menu->addAction(command);
    }

    // The shortcut works wherever the focus is in the program, floating
    // document windows included. One that a command of the program already
    // has stays with that command.
    const QKeySequence keys = shortcutFromCode(plugin.ShortCut);
    if (keys.isEmpty())
        return;
    // Every QAction under the main window is checked, plug-in commands already added included, so
    // of two plug-ins with one shortcut the first placed keeps it and the other only logs a
    // warning.
    for (const QAction *other : m_owner->findChildren<QAction *>()) {
        if (other != command && other->shortcuts().contains(keys)) {
            qCWarning(lcPlugins).noquote() << QStringLiteral("plug-in %1: its shortcut %2 belongs to %3")
                                                  .arg(plugin.LibraryFileName, keys.toString(), other->objectName());
            return;
        }
    }
    command->setShortcut(keys);
    command->setShortcutContext(Qt::ApplicationShortcut);
    m_owner->addAction(command);
}

bool TPluginCommands::call(int index, QWidget *parent, char op, qint64 number, const QByteArray &text)
{
    TPlugin &plugin = m_plugins.at(index);
    // A retired or unloaded plug-in is not called at all; call returns false without retiring it
    // again.
    if (plugin.Broken || !plugin.LibraryHandle)
        return false;
    if (plugincall::run(parent, *plugin.LibraryHandle, plainCaption(plugin.MenuCaption), op, number, text))
        return true;
    // run has already ended the host and shown the message; here the plug-in is only marked Broken
    // and its command greyed.
    retire(index);
    return false;
}

void TPluginCommands::retire(int index)
{
    m_plugins.at(index).Broken = true;
    if (QAction *command = commandOf(index))
        command->setEnabled(false);
}

void TPluginCommands::RunPlugin(int index)
{
    if (index < 0 || index >= m_plugins.count())
        return;
    TPlugin &plugin = m_plugins.at(index);
    if (plugin.Broken || !plugin.LibraryHandle)
        return;
    // When HasRun is not set, the plug-in is not called and the user gets the converter-not-found
    // message.
    if (!plugin.HasRun) {
        QMessageBox::critical(m_owner, QStringLiteral(QUILLORA_NAME), msg::converterNotFound());
        return;
    }
    const KindRule &rule = ruleOf(plugin.PluginKind);
    TDockableForm *doc = m_documents->ActiveDocument();
    // Kinds whose rule takes Nothing never run from here, and without an active document only
    // kinds taking Empty run, so doc is set in every case below that uses it.
    if (rule.argument == Argument::Nothing || (!doc && rule.argument != Argument::Empty))
        return;
    TRichEditPro *editor = doc ? doc->Editor : nullptr;
    QByteArray text;
    qint64 number = 0;
    QString clipboardBefore;
    switch (rule.argument) {
    case Argument::Nothing:
    case Argument::Empty:
        break;
    case Argument::Selection:
        text = toPlugin(editor->selText());
        break;
    case Argument::Clipboard:
        // Clipboard kinds get no text: the selection goes through the clipboard, whose earlier
        // text is kept so it can be put back after the result is pasted.
        clipboardBefore = QGuiApplication::clipboard()->text();
        editor->copy();
        break;
    case Argument::WholeText:
        text = toPlugin(editor->text());
        break;
    case Argument::Rtf:
        text = editor->saveToData(TRichEditPro::SF_RTF);
        break;
    case Argument::FileName:
        // An unsaved or never saved document is offered a save first, so the plug-in reads the
        // file as it is shown; answering No passes the path anyway.
        if (!doc->hasFile() || editor->document()->isModified()) {
            const auto answer = QMessageBox::question(m_owner, QStringLiteral(QUILLORA_NAME),
                                                      QStringLiteral("Save changes to %1?").arg(doc->Path()),
                                                      QMessageBox::Yes | QMessageBox::No);
            if (answer == QMessageBox::Yes)
                m_files->Save(doc, true);
        }
        text = doc->Path().toUtf8();
        break;
    case Argument::WindowId:
        // The X11 window that holds the editor; none on other platforms.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            number = qint64(editor->effectiveWinId());
        break;
    }

    if (!call(index, m_owner, 'R', number, text))
        return;
    // The document may have gone while the call ran (the stop question
    // lets events through).
    if (doc && !m_documents->DocumentList().contains(doc))
        return;
    const QString result = QString::fromUtf8(plugin.LibraryHandle ? plugin.LibraryHandle->result() : QByteArray());
    switch (rule.result) {
    case Result::Ignored:
        break;
    case Result::ReplaceSelection:
        editor->replaceSelection(result);
        break;
    case Result::ReplaceWholeText: {
        QTextCursor all(editor->document());
        all.select(QTextCursor::Document);
        editor->setTextCursor(all);
        editor->replaceSelection(result);
        break;
    }
    case Result::NewDocument:
        // The result is read as RTF, and an empty result opens no tab.
        if (!result.isEmpty()) {
            TDockableForm *made = m_documents->NewTab(TDockableForm::untitledName());
            made->Editor->loadFromData(result.toUtf8(), TRichEditPro::SF_RTF);
        }
        break;
    case Result::Reload:
        m_files->RefreshFromDisk(doc);
        break;
    }
    // Whatever the clipboard holds after the call is pasted over the selection, then the plain
    // text it held before the run is put back.
    if (rule.argument == Argument::Clipboard) {
        editor->paste();
        QGuiApplication::clipboard()->setText(clipboardBefore);
    }
}

void TPluginCommands::About(int index, QWidget *parent)
{
    call(index, parent, 'A');
}

void TPluginCommands::Configure(int index, QWidget *parent)
{
    call(index, parent, 'C');
}

bool TPluginCommands::Remove(int index, QWidget *parent)
{
    QString why;
    // The file name is read before Remove so the message can name the file whatever Remove does to
    // the list entry.
    const QString file = m_plugins.at(index).LibraryFileName;
    const bool removed = m_plugins.Remove(index, &why);
    // Unloaded either way: its command must not reach it any more.
    if (QAction *command = commandOf(index)) {
        // The slot stays as a null so commandOf keeps matching every other plug-in's index.
        m_commands[index] = nullptr;
        delete command;
    }
    // The Plug-Ins menu without plug-ins says so again.
    const QMenu *menu = m_actions->menu(QStringLiteral("PluginsMenu"));
    // Only commands still in the Plug-Ins menu count, so import and export commands do not keep
    // the placeholder hidden.
    const bool any = std::any_of(m_commands.cbegin(), m_commands.cend(), [menu](const QAction *c) {
        return c && menu->actions().contains(c);
    });
    if (QAction *empty = m_actions->action(QStringLiteral("PluginsEmpty")))
        empty->setVisible(!any);
    if (!removed)
        QMessageBox::critical(parent, QStringLiteral(QUILLORA_NAME), msg::becauseOf().arg(file, why));
    return removed;
}

void TPluginCommands::showManager()
{
    TfrmPlugMan dialog(this, m_owner);
    dialog.exec();
    if (dialog.removedOne())
        m_owner->close();
}
