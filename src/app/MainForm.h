#pragma once

#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "app/docking/PageControl.h"

#include <QList>
#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QTabWidget;
class TPageControl;
class TDocumentFiles;
class TDocumentSet;
class TDockableForm;
class TTrayControl;
class TStatusPanel;
class TActionList;
class TViewCommands;
class TEditCommands;
class TFormatBar;
class TAutosaveControl;
class TStoreMenus;
class THighlighting;
class TPrintCommands;
class TPageCounting;
class TSidePanels;
class TToolbarLayout;
class QToolBar;
class TSpellCommands;
class TMailCommands;
class TPluginCommands;
class TZoredeRidizCommands;
namespace instance {
class TInstanceServer;
}

// The program's main window. It owns the settings store for the run: the
// settings are read once while it is created and written once when it closes.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // "%s - %s": the active document's short name and the program name.
    void updateCaption(const QString &documentName);

    TSettingsStore &store() { return m_store; }
    TSettings &settings() { return m_settings; }
    TPrintSettings &printSettings() { return m_print; }

    TDocumentSet *documents() const { return m_documents; }
    TDocumentFiles *files() const { return m_files; }
    // A file named on the command line, handed over by another copy or
    // dropped on the window: one name, made canonical, opened by its extension.
    void openFromOutside(const QString &name);
    // The same, but a name that comes before the first show has offered to
    // restore autosaved documents waits until that question is answered.
    void openWhenStarted(const QString &name);
    // Pushes the settings into every document and the main window.
    void ApplySettings();
    QTabWidget *MainPageControl() const { return m_pages; }
    QMenu *windowMenu() const { return m_windowMenu; }
    // The status bar's panels, left to right: the hint (covered by the status
    // bar's own message), line and column, page, "Modified", "Insert" or
    // "Overwrite", the highlighter's language, "CAPS", "NUM", and the rest.
    enum class Panel { Hint, Caret, Page, Modified, InsertMode, Highlighter, Caps, Num, Rest };
    static constexpr int PanelCount = int(Panel::Rest) + 1;
    TStatusPanel *panel(Panel which) const { return m_panels.value(int(which)); }
    QMenu *pagesPopup() const { return m_pagesPopup; }
    QMenu *documentPopup() const { return m_documentPopup; }
    TActionList *actions() const { return m_actions; }
    TViewCommands *viewCommands() const { return m_view; }
    TEditCommands *editCommands() const { return m_edit; }
    TFormatBar *formatBar() const { return m_format; }
    TAutosaveControl *autosave() const { return m_autosave; }
    TStoreMenus *stores() const { return m_stores; }
    THighlighting *highlighting() const { return m_highlighting; }
    TPrintCommands *printing() const { return m_printing; }
    TPageCounting *pageCounting() const { return m_pageCounting; }
    TSpellCommands *spelling() const { return m_spell; }
    TMailCommands *mail() const { return m_mail; }
    TPluginCommands *plugins() const { return m_plugins; }
    // LeftPanel and RightPanel, and the tool windows beside the documents.
    TSidePanels *sidePanels() const { return m_sidePanels; }
    // Enabling by the active editor's state and the bars' ticks; done at the
    // next idle moment after anything that may change them.
    void updateCommands();
    void scheduleCommandUpdate();
    QMenu *createPopupMenu() override;
    TTrayControl *tray() const { return m_tray; }
    // The toolbar the toolbars' context menu was last opened on, or none.
    QToolBar *popupToolbar() const { return m_popupToolbar; }

    // Answers later starts of the program from a socket in the folder.
    bool listenForCopies(const QString &folder);
    instance::TInstanceServer *instanceServer() const { return m_server; }
    // A running copy asked to come forward: out of the tray or the minimised
    // state, then to the front.
    void restoreInstance();

    // Open in New Window without its dialog: the settings saved, this copy
    // made invisible to later starts, one new copy per file, this one
    // minimised. The launcher starts a copy with its arguments.
    void openInNewWindows(const QStringList &files);
    std::function<bool(const QStringList &arguments)> launchCopy;

    // Caps Lock and Num Lock into their panels.
    void updateLockPanels();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void applyPlacement();
    void buildMenus();
    void buildStatusBar();
    // A panel's width: as given at 96 pixels per inch, else scaledFrom scaled.
    int panelWidth(int at96, int scaledFrom) const;
    void buildPagesPopup();
    void openInNewWindowCommand();
    void watchDocument(TDockableForm *doc);
    void showDocumentState(TDockableForm *doc);
    void saveSettings();

    TSettingsStore m_store;
    TSettings m_settings;
    TPrintSettings m_print;
    TPrintCommands *m_printing = nullptr;
    TPageCounting *m_pageCounting = nullptr;
    TPageControl *m_pages = nullptr;
    TSidePanels *m_sidePanels = nullptr;
    TDocumentSet *m_documents = nullptr;
    TDocumentFiles *m_files = nullptr;
    std::function<void()> m_selectionCheck;
    QMenu *m_windowMenu = nullptr;
    QMenu *m_pagesPopup = nullptr;
    QMenu *m_documentPopup = nullptr;
    QMenu *m_toolbarPopup = nullptr;
    TActionList *m_actions = nullptr;
    TViewCommands *m_view = nullptr;
    TEditCommands *m_edit = nullptr;
    TFormatBar *m_format = nullptr;
    bool m_commandUpdatePending = false;
    TAutosaveControl *m_autosave = nullptr;
    TStoreMenus *m_stores = nullptr;
    THighlighting *m_highlighting = nullptr;
    TSpellCommands *m_spell = nullptr;
    TMailCommands *m_mail = nullptr;
    TPluginCommands *m_plugins = nullptr;
    TZoredeRidizCommands *m_zoredeRidiz = nullptr;
    bool m_shown = false;
    bool m_started = false; // the first show's recovery offer is done
    QStringList m_waiting;  // names that came before that
    QList<TStatusPanel *> m_panels;
    TTrayControl *m_tray = nullptr;
    QToolBar *m_popupToolbar = nullptr;
    std::unique_ptr<TToolbarLayout> m_toolbarLayout;
    instance::TInstanceServer *m_server = nullptr;
};
