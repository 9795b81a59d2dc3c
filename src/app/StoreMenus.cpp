/*
 * Menus fed from the settings store: the recent files list shared by a menu section and the Open
 * button's drop-down, bookmarks saved as a file path and caret position, and document templates in
 * the templates folder. Menus listing stored items are rebuilt in their aboutToShow handlers,
 * which remove entries tagged with a property before adding fresh ones, so each opening shows the
 * store as it is then. Recent entries are instead a fixed set of actions made once by
 * makeRecentEntries and relabelled by renewRecentEntries whenever AddRecentFile changes the list,
 * which is then written back to the store.
 */
#include "StoreMenus.h"

#include "app/docking/DockableForm.h"
#include "DocumentFiles.h"
#include "documents/DocumentFormat.h"
#include "DocumentSet.h"
#include "documents/Templates.h"
#include "commands/ActionList.h"
#include "commands/IconTable.h"
#include "common/Version.h"
#include "editor/RichEditPro.h"
#include "settings/Settings.h"
#include "settings/SettingsLists.h"
#include "settings/SettingsStore.h"
#include "tools/FrmBookmarks.h"
#include "tools/FrmTemplate.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>

namespace {

// Strips the '&' accelerator marks: "&Letter" becomes "Letter".
QString withoutAccelerators(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

} // namespace

// The count passed when reading the recent list is clamped to 1..20: a setting of 0 passes 1, a
// setting of 50 passes 20.
TStoreMenus::TStoreMenus(QWidget *window, TActionList *actions, TDocumentSet *documents, TDocumentFiles *files,
                         TSettingsStore &store, TSettings &settings)
    : QObject(window)
    , m_window(window)
    , m_actions(actions)
    , m_documents(documents)
    , m_files(files)
    , m_store(store)
    , m_settings(settings)
    , m_recent(settings.RecentFiles, settingslists::readRecentFiles(store, qBound(1, settings.RecentFiles, 20)))
    , m_openDropDown(new QMenu(window))
    , m_bookmarksDropDown(new QMenu(window))
{
    // A cancelled dialog yields an empty string, which every caller takes as a cancel, the same as
    // an empty name typed in.
    askText = [window](const QString &caption, const QString &prompt, const QString &text) {
        bool ok = false;
        const QString answer = QInputDialog::getText(window, caption, prompt, QLineEdit::Normal, text, &ok);
        return ok ? answer : QString();
    };
    report = [window](const QString &message) { QMessageBox::critical(window, QStringLiteral(QUILLORA_NAME), message); };

    // The Open button lists the recent entries afresh each time.
    connect(m_openDropDown, &QMenu::aboutToShow, this, [this] {
        // The same recent actions also sit in the menu that makeRecentEntries filled; hidden ones,
        // beyond the list's length, are left out of the drop-down.
        m_openDropDown->clear();
        for (QAction *entry : std::as_const(m_entries))
            if (entry->isVisible())
                m_openDropDown->addAction(entry);
    });
    // Each file the document files object reports as used goes to AddRecentFile.
    connect(files, &TDocumentFiles::fileUsed, this, &TStoreMenus::AddRecentFile);

    actions->bind(QStringLiteral("EditAddBookmark"), [this] { AddBookmark(m_documents->ActiveDocument()); });
    actions->bind(QStringLiteral("ToolsOpenBookmarks"), [this] { m_bookmarksDropDown->popup(QCursor::pos()); });
    actions->bind(QStringLiteral("EditOrganizeBookmarks"), [this] { OrganizeBookmarks(); });
    // Both the drop-down and the Edit menu get their bookmark entries from fillBookmarksMenu; the
    // drop-down first gets the two fixed commands, after which that method inserts.
    connect(m_bookmarksDropDown, &QMenu::aboutToShow, this, [this] {
        m_bookmarksDropDown->clear();
        m_bookmarksDropDown->addAction(m_actions->action("EditAddBookmark"));
        m_bookmarksDropDown->addAction(m_actions->action("EditOrganizeBookmarks"));
        fillBookmarksMenu(m_bookmarksDropDown);
    });
    if (QMenu *edit = actions->menu(QStringLiteral("EditMenu")))
        connect(edit, &QMenu::aboutToShow, this, [this, edit] { fillBookmarksMenu(edit); });

    actions->bind(QStringLiteral("ToolsTemplate"), [this] {
        const QString name = askText(QStringLiteral("New Template"), QStringLiteral("Enter a name for this template"), QString());
        if (!name.isEmpty())
            saveTemplate(name);
    });
    actions->bind(QStringLiteral("ToolsSaveAsNormal"), [this] { saveTemplate(QStringLiteral("Normal")); })
        ->setStatusTip(QStringLiteral("Save current document as a default template"));
    actions->bind(QStringLiteral("ToolsRemoveTemplate"), [this] { RemoveTemplates(); });
    // Until the Templates menu first opens, as it will say then.
    actions->setEnabled(QStringLiteral("ToolsRemoveTemplate"), !templates::list(settings.TemplatesFolder).isEmpty());
    if (QMenu *menu = actions->menu(QStringLiteral("TemplatesMenu")))
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillTemplatesMenu(menu); });
}

void TStoreMenus::makeRecentEntries(QMenu *menu, QAction *before)
{
    m_separator = new QAction(menu);
    m_separator->setSeparator(true);
    menu->insertAction(before, m_separator);
    // One action per slot of the list's capacity, made once; which file a slot opens is read when
    // it is triggered, so relabelling never needs new connections.
    for (int i = 0; i < m_recent.capacity(); ++i) {
        auto *entry = new QAction(menu);
        entry->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        connect(entry, &QAction::triggered, this, [this, i] {
            const QString name = m_recent.files().value(i);
            // A slot past the list's end opens nothing.
            if (!name.isEmpty())
                m_files->OpenDocument(name, FormatFromExtension(name));
        });
        menu->insertAction(before, entry);
        m_entries << entry;
    }
    renewRecentEntries();
}

void TStoreMenus::renewRecentEntries()
{
    const QStringList &files = m_recent.files();
    for (int i = 0; i < m_entries.size(); ++i) {
        QAction *entry = m_entries[i];
        // Slots beyond the current list are hidden, not removed, and the separator shows only
        // while there is at least one file.
        const bool used = i < files.size();
        entry->setVisible(used);
        if (!used)
            continue;
        // The number doubles as the accelerator: slot 0 holding notes/a.rtf reads "&1 a.rtf",
        // shown as "1 a.rtf" with the 1 underlined.
        entry->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()));
        entry->setStatusTip(QStringLiteral("Open this document: ") + files[i]);
        entry->setToolTip(files[i]);
    }
    if (m_separator)
        m_separator->setVisible(!files.isEmpty());
}

void TStoreMenus::AddRecentFile(const QString &name)
{
    // When add returns false, neither the menu nor the store is touched.
    if (!m_recent.add(name))
        return;
    renewRecentEntries();
    settingslists::writeRecentFiles(m_store, m_recent.files());
}

void TStoreMenus::AddBookmark(TDockableForm *doc)
{
    // Only a document with a file can be bookmarked; the name offered is its file name, and the
    // position saved is the start of the selection.
    if (!doc || !doc->hasFile())
        return;
    const QString name = askText(QStringLiteral("New Bookmark"), QStringLiteral("Enter a name for this bookmark"),
                                 QFileInfo(doc->Path()).fileName());
    if (name.isEmpty())
        return;
    TBookmark mark;
    mark.name = name;
    mark.path = doc->Path();
    mark.position = doc->Editor->selStart();
    settingslists::writeBookmark(m_store, mark);
}

void TStoreMenus::fillBookmarksMenu(QMenu *menu)
{
    QAction *organize = m_actions->action("EditOrganizeBookmarks");
    // Everything after the two fixed entries goes: this menu's own bookmarks.
    const QList<QAction *> all = menu->actions();
    // fixed is the index of the organize command; every entry tagged bookmarkEntry is removed
    // wherever it sits.
    const qsizetype fixed = all.indexOf(organize);
    for (QAction *a : all) {
        if (a->property("bookmarkEntry").toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    }
    TDockableForm *doc = m_documents->ActiveDocument();
    // The add command's state is refreshed here, since the active document may have changed since
    // the menu last opened.
    m_actions->setEnabled(QStringLiteral("EditAddBookmark"), doc && doc->hasFile());
    const QList<TBookmark> marks = settingslists::readBookmarks(m_store);
    // Without stored bookmarks, or without the organize command in this menu, no entries are
    // added.
    if (marks.isEmpty() || fixed < 0)
        return;
    // Entries go right after the organize command: before the action that follows it, or at the
    // end when it is last, as in the drop-down.
    QAction *insertBefore = fixed + 1 < menu->actions().size() ? menu->actions().at(fixed + 1) : nullptr;
    auto add = [&](QAction *a) {
        a->setProperty("bookmarkEntry", true);
        menu->insertAction(insertBefore, a);
    };
    auto *separator = new QAction(menu);
    separator->setSeparator(true);
    add(separator);
    for (const TBookmark &mark : marks) {
        // Each entry captures the bookmark's name and looks it up again in the store when chosen.
        auto *entry = new QAction(QIcon::fromTheme(icons::nameFor(86)), mark.name, menu);
        entry->setStatusTip(QStringLiteral("Bookmark: ") + mark.path);
        const QString name = mark.name;
        connect(entry, &QAction::triggered, this, [this, name] { openBookmark(name); });
        add(entry);
    }
}

bool TStoreMenus::openBookmark(const QString &name)
{
    // The name is compared without '&', and the first stored bookmark with that name is used.
    const QString plain = withoutAccelerators(name);
    for (const TBookmark &mark : settingslists::readBookmarks(m_store)) {
        if (mark.name != plain)
            continue;
        // A failed OpenDocument still counts when the active document already has the bookmark's
        // path, so the caret moves anyway; any other failure returns false.
        if (!m_files->OpenDocument(mark.path, FormatFromExtension(mark.path))) {
            // Already open and not reverted: the caret still goes there.
            TDockableForm *doc = m_documents->ActiveDocument();
            if (!doc || doc->Path() != mark.path)
                return false;
        }
        // The caret goes to the stored position with an empty selection.
        if (TDockableForm *doc = m_documents->ActiveDocument())
            doc->Editor->setSelection(mark.position, 0);
        return true;
    }
    return false;
}

void TStoreMenus::OrganizeBookmarks()
{
    // One organizer window at a time; asking again raises the one already open.
    if (m_organizer) {
        m_organizer->raise();
        m_organizer->activateWindow();
        return;
    }
    m_organizer = new TfrmBookmarks(m_window);
    // The organizer's callbacks read and change the store directly on each use, so its list and
    // the menus show the same bookmarks.
    m_organizer->names = [this] {
        QStringList names;
        for (const TBookmark &mark : settingslists::readBookmarks(m_store))
            names << mark.name;
        return names;
    };
    m_organizer->openBookmark = [this](const QString &name) { return openBookmark(name); };
    m_organizer->deleteBookmark = [this](const QString &name) { settingslists::deleteBookmark(m_store, name); };
    m_organizer->fill();
    m_organizer->show();
}

void TStoreMenus::RemoveTemplates()
{
    TfrmTemplate dialog(m_settings.TemplatesFolder, m_window);
    dialog.exec();
}

void TStoreMenus::RecordBookmarkPositions(TDockableForm *doc)
{
    // The document's selection start is recorded in the store against its path; documents without
    // a file are skipped.
    if (doc && doc->hasFile())
        settingslists::recordBookmarkPositions(m_store, doc->Path(), doc->Editor->selStart());
}

void TStoreMenus::fillTemplatesMenu(QMenu *menu)
{
    for (QAction *a : menu->actions()) {
        if (a->property("templateEntry").toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    }
    TDockableForm *doc = m_documents->ActiveDocument();
    // The Protected command's check is refreshed from the attributes at the caret each time the
    // Templates menu opens.
    const bool protectedText = doc && TCharAttributes::from(doc->Editor->currentAttributes()).isProtected;
    m_actions->action("EditProtected")->setChecked(protectedText);
    const QStringList names = templates::list(m_settings.TemplatesFolder);
    m_actions->setEnabled(QStringLiteral("ToolsRemoveTemplate"), !names.isEmpty());
    // first is the menu's first fixed action, or null when the menu is empty, which makes the
    // insertions append.
    QAction *first = menu->actions().value(0);
    // No templates: a disabled, tagged "(Empty)" placeholder, which the next opening removes.
    if (names.isEmpty()) {
        auto *none = new QAction(QStringLiteral("(Empty)"), menu);
        none->setEnabled(false);
        none->setProperty("templateEntry", true);
        menu->insertAction(first, none);
        return;
    }
    // Each new entry goes in front of the previous: the listing reversed.
    for (const QString &name : names) {
        // For the names A, B, C the menu reads C, B, A, followed by its fixed entries.
        auto *entry = new QAction(QIcon::fromTheme(icons::nameFor(82)), name, menu);
        entry->setStatusTip(QStringLiteral("Create a new document from the template: ")
                            + templates::fileOf(m_settings.TemplatesFolder, name));
        entry->setProperty("templateEntry", true);
        connect(entry, &QAction::triggered, this, [this, name] { newFromTemplate(name); });
        menu->insertAction(first, entry);
        first = entry;
    }
}

void TStoreMenus::newFromTemplate(const QString &name)
{
    TDockableForm *doc = m_documents->ActiveDocument();
    // The active document is reused only when it has no file and is unmodified; otherwise the
    // template goes into a new untitled tab.
    if (!doc || doc->hasFile() || doc->isModified())
        doc = m_documents->NewTab(TDockableForm::untitledName());
    const QString file = templates::fileOf(m_settings.TemplatesFolder, withoutAccelerators(name));
    // Templates are read as RTF; when loading fails, an error names the file and selectionChanged
    // is not called.
    if (!doc->Editor->loadFromFile(file, TRichEditPro::SF_RTF)) {
        report(QStringLiteral("%1\r\nCannot load the template!").arg(file));
        return;
    }
    doc->selectionChanged();
}

bool TStoreMenus::saveTemplate(const QString &name)
{
    TDockableForm *doc = m_documents->ActiveDocument();
    if (!doc)
        return false;
    // The active document is saved as RTF data under the given name; the Save As Normal command
    // passes "Normal".
    if (!templates::save(m_settings.TemplatesFolder, name, doc->Editor->saveToData(TRichEditPro::SF_RTF))) {
        report(QStringLiteral("%1\r\nCannot save the document!").arg(name));
        return false;
    }
    return true;
}
