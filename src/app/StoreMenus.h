#pragma once

#include "documents/RecentFiles.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class TActionList;
class TDocumentFiles;
class TDocumentSet;
class TDockableForm;
class TfrmBookmarks;
class TSettingsStore;
struct TSettings;

// The menus of the three small stores that lead back to documents: recent
// files (File menu and the Open button), bookmarks and templates.
class TStoreMenus : public QObject
{
    Q_OBJECT
public:
    TStoreMenus(QWidget *window, TActionList *actions, TDocumentSet *documents, TDocumentFiles *files,
                TSettingsStore &store, TSettings &settings);

    // The File menu's place for the recent entries (made once, hidden).
    void makeRecentEntries(QMenu *menu, QAction *before);
    void AddRecentFile(const QString &name);
    const TRecentFiles &recentFiles() const { return m_recent; }
    QList<QAction *> recentEntries() const { return m_entries; }
    QMenu *openDropDown() const { return m_openDropDown; }

    void AddBookmark(TDockableForm *document);
    void fillBookmarksMenu(QMenu *menu);
    // False when its document could not be opened.
    bool openBookmark(const QString &name);
    // Edit Bookmarks; an open one comes forward.
    void OrganizeBookmarks();
    void RecordBookmarkPositions(TDockableForm *document);
    QMenu *bookmarksDropDown() const { return m_bookmarksDropDown; }

    void fillTemplatesMenu(QMenu *menu);
    void newFromTemplate(const QString &name);
    bool saveTemplate(const QString &name);
    void RemoveTemplates();

    // Questions, replaceable for tests: the answer, or a null string on Cancel.
    std::function<QString(const QString &caption, const QString &prompt, const QString &text)> askText;
    std::function<void(const QString &message)> report;

private:
    void renewRecentEntries();

    QWidget *m_window;
    TActionList *m_actions;
    TDocumentSet *m_documents;
    TDocumentFiles *m_files;
    TSettingsStore &m_store;
    TSettings &m_settings;
    TRecentFiles m_recent;
    QAction *m_separator = nullptr;
    QList<QAction *> m_entries;
    QMenu *m_openDropDown;
    QMenu *m_bookmarksDropDown;
    QPointer<TfrmBookmarks> m_organizer;
};
