/*
 * The program's main window: the constructor loads the stored options, builds the document set,
 * side panels, menus, toolbars and status bar, and connects the command objects to the documents.
 * Status panels follow the active document through per-document signals that are dropped for
 * inactive documents. Command enabling is batched into one update at the next idle moment by
 * scheduleCommandUpdate. Files arrive by drag and drop or from other copies through the instance
 * server; those handed over before the first show wait in m_waiting until autosave recovery has
 * been offered. Closing finishes pending conversions and closes every document before anything is
 * saved or unloaded.
 */
#include "MainForm.h"

#include "common/Version.h"
#include "settings/DataFolders.h"

#include "app/docking/DockableForm.h"
#include "app/panels/CatalogTool.h"
#include "app/panels/BrowserTool.h"
#include "app/panels/CharsetTool.h"
#include "app/panels/ClipTool.h"
#include "app/panels/SidePanels.h"
#include "app/panels/SnippetsTool.h"
#include "DocumentSet.h"
#include "DocumentFiles.h"
#include "ConversionIndicator.h"
#include "AutosaveControl.h"
#include "ConvertCommands.h"
#include "DocumentInfoCommands.h"
#include "format/FormatCommands.h"
#include "CryptCommands.h"
#include "app/mail/MailCommands.h"
#include "app/options/OptionsCommands.h"
#include "app/options/ToolbarLayout.h"
#include "app/options/Themes.h"
#include "EditCommands.h"
#include "Highlighting.h"
#include "highlight/Definitions.h"
#include "HyperlinkCommand.h"
#include "SearchCommands.h"
#include "SpellCommands.h"
#include "app/plugins/PluginCommands.h"
#include "app/plugins/ZoredeRidizCommands.h"
#include "FontCommand.h"
#include "StoreMenus.h"
#include "FormatBar.h"
#include "ViewCommands.h"
#include "commands/ActionList.h"
#include "commands/CommandTable.h"
#include "documents/DocumentFormat.h"
#include "documents/DocumentStatus.h"
#include "common/InstanceChannel.h"
#include "LockKeys.h"
#include "app/docking/PageControl.h"
#include "StatusPanel.h"
#include "TrayControl.h"
#include "editor/RichEditPro.h"

#include <QTextCursor>
#include <QTextDocument>

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include "PageCounting.h"
#include "PrintCommands.h"
#include "tables/TableCommands.h"
#include <QProcess>
#include <QComboBox>
#include <QTabBar>
#include <QToolBar>
#include <QClipboard>
#include <QTimer>
#include <QStatusBar>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabWidget>
#include <QScreen>
#include <QStyle>

#include <utility>

namespace {

// The first local file of a drop, or empty.
QString droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    // Only the first URL is looked at: if it is remote, the drop counts as having no file even
    // when later URLs are local.
    return !urls.isEmpty() && urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
}

} // namespace

TMainForm::~TMainForm() = default;

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    // The options load first, because the highlighter install, the placement and every object
    // built below read m_settings.
    LoadOptions(m_store, m_settings, datafolders::applicationDataHome());
    LoadPrintSettings(m_store, m_print);
    // The shipped highlighters, on the first start and whenever one is missing.
    definitions::install(m_settings.HighlighterFolder);
    if (m_settings.ExtensionMap.isEmpty())
        m_settings.ExtensionMap = definitions::defaultExtensions();
    applyPlacement();

    // The document set needs the page control, and the side panels need the document set's
    // docking, so the order of these lines matters.
    auto *pages = new TPageControl(this);
    m_pages = pages;
    m_pages->setObjectName(QStringLiteral("MainPageControl"));
    m_documents = new TDocumentSet(m_pages, this);
    auto *central = new QWidget(this);
    m_sidePanels = new TSidePanels(central, m_pages, m_documents->docking(), m_settings);
    setCentralWidget(central);
    snippetstool::registerWith(m_sidePanels, m_documents, m_settings);
    cliptool::registerWith(m_sidePanels, m_documents, m_settings);
    charsettool::registerWith(m_sidePanels, m_documents, m_settings);
    browsertool::registerWith(m_sidePanels, m_documents, m_settings);
    // The three buttons map one to one onto the set's answers. Any other result, such as closing
    // the box, counts as Cancel, which stops the close.
    m_documents->askSave = [this](TDockableForm *doc) {
        const auto answer = QMessageBox::question(this, QStringLiteral(QUILLORA_NAME),
                                                  QStringLiteral("Save changes to %1?").arg(doc->Path()),
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        return answer == QMessageBox::Yes ? TDocumentSet::Answer::Yes
               : answer == QMessageBox::No ? TDocumentSet::Answer::No
                                           : TDocumentSet::Answer::Cancel;
    };
    // A document that the set empties is set up again from the current settings.
    connect(m_documents, &TDocumentSet::emptied, this, [this](TDockableForm *doc) { doc->initDocument(m_settings); });
    m_files = new TDocumentFiles(m_documents, m_settings, this);
    catalogtool::registerWith(m_sidePanels, m_documents, m_files, m_settings);
    m_autosave = new TAutosaveControl(m_documents, datafolders::autosaveFolder(), this);
    m_highlighting = new THighlighting(m_settings, this);
    m_highlighting->report = [this](const QString &message) {
        QMessageBox::critical(this, QStringLiteral(QUILLORA_NAME), message);
    };
    connect(m_highlighting, &THighlighting::busy, this, [this](const QString &text) {
        if (text.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(text);
    });
    connect(m_highlighting, &THighlighting::languageChanged, this, [this](const QString &language) {
        // The size check is needed because the status panels only exist once buildStatusBar has
        // run further down, and a language can be reported before that.
        if (m_panels.size() > int(Panel::Highlighter))
            panel(Panel::Highlighter)->setPanelText(language);
    });
    // Each opened file picks its highlighter from its path.
    connect(m_files, &TDocumentFiles::documentOpened, this,
            [this](TDockableForm *doc, const QString &path) { m_highlighting->applyForFile(doc, path); });
    connect(m_documents, &TDocumentSet::aboutToClose, this,
            [this](TDockableForm *doc) { m_stores->RecordBookmarkPositions(doc); });
    // A close waits for its save, even one that goes through LibreOffice:
    // the window must not go before its file is written.
    m_documents->save = [this](TDockableForm *doc) { return m_files->Save(doc, true); };
    // With no active document, the caption falls back to the untitled name and the panels are left
    // as they are.
    connect(m_documents, &TDocumentSet::activeDocumentChanged, this, [this](TDockableForm *doc) {
        updateCaption(doc ? doc->ShortName() : TDockableForm::untitledName());
        if (doc)
            showDocumentState(doc);
        panel(Panel::Highlighter)->setPanelText(THighlighting::languageOf(doc));
        scheduleCommandUpdate();
    });
    connect(m_documents, &TDocumentSet::documentCreated, this, &TMainForm::watchDocument);
    // The copy is the same executable, started detached so that it outlives this process. The
    // result tells whether the start succeeded.
    launchCopy = [](const QStringList &arguments) {
        return QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
    };
    m_tray = new TTrayControl(this);
    // Exit from the tray goes through close(), so closeEvent still asks about unsaved documents.
    connect(m_tray, &TTrayControl::exitRequested, this, &QWidget::close);
    connect(m_tray, &TTrayControl::openRequested, this, [this] {
        // The action is looked up by object name when the tray asks, so it only needs to exist by
        // then, which buildMenus below provides.
        if (auto *open = findChild<QAction *>(QStringLiteral("FileOpenCmd")))
            open->trigger();
    });
    // The toolbar layout needs the toolbars that buildMenus creates, so it is loaded after them.
    buildMenus();
    m_toolbarLayout = std::make_unique<TToolbarLayout>(this, m_actions->toolbars(), m_store);
    m_toolbarLayout->LoadToolbarLayout();
    m_toolbarLayout->LoadToolbarButtons();
    buildStatusBar();
    // Page counting needs both the print commands and the Page panel, so it is built only after
    // the status bar exists.
    m_printing = new TPrintCommands(this, m_actions, m_documents, m_print);
    m_pageCounting = new TPageCounting(m_documents, m_printing, panel(Panel::Page), this);
    connect(m_pageCounting, &TPageCounting::idleWanted, this, &TMainForm::scheduleCommandUpdate);
    // Printing takes the page count from the counter instead of counting again itself.
    m_printing->countedPages = [this] { return m_pageCounting->freshPageCount(); };
    new TTableCommands(this, m_actions, m_documents, m_printing, m_print);
    buildPagesPopup();
    m_plugins = new TPluginCommands(this, m_actions, m_documents, m_files);
    m_plugins->LoadPlugins(m_settings.PluginsFolder);
    setAcceptDrops(true);
    // A clipboard change re-evaluates the commands at the next idle moment.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TMainForm::scheduleCommandUpdate);
    // The lock keys may have changed while another program had the focus, so they are read again
    // whenever this one becomes active.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            updateLockPanels();
    });
    // The program always starts with one untitled tab.
    m_documents->NewTab(TDockableForm::untitledName());
    updateCaption(TDockableForm::untitledName());
    // This runs last because it touches the page counter, spell checker and other objects built
    // above.
    ApplySettings();
}

// Pushes the current m_settings and the print unit into every part built by the constructor and
// into every open document.
void TMainForm::ApplySettings()
{
    m_pageCounting->setActive(m_settings.ShowPageCount);
    // Panel 2 shows the page count, or takes no room.
    panel(Panel::Page)->setFixedWidth(m_pageCounting->isActive() ? panelWidth(100, 100) : 0);
    // When page counting is off, the panel is both zero wide and hidden, so it takes no room in
    // the status bar.
    panel(Panel::Page)->setVisible(m_pageCounting->isActive());
    m_autosave->setInterval(m_settings.AutoSaveInterval);
    statusBar()->setVisible(m_settings.StatusBar);
    themes::apply(this, m_settings.Theme);
    m_spell->applySettings();
    m_zoredeRidiz->applySettings(m_settings);
    // Each open document takes the settings again, so a change applies to all tabs, not only to
    // new ones.
    for (TDockableForm *doc : m_documents->DocumentList()) {
        doc->applySettings(m_settings);
        doc->setMeasureUnit(m_print.MeasureUnit);
    }
    // Changing a window flag hides the window: only when it really changes,
    // and shown again at once.
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != m_settings.StayOnTop) {
        // show() is called again only when the window was visible before, because changing the
        // flag hides it.
        const bool visible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, m_settings.StayOnTop);
        if (visible)
            show();
    }
}

int TMainForm::panelWidth(int at96, int scaledFrom) const
{
    // At exactly 96 dpi the unscaled width is used; elsewhere scaledFrom is scaled. For example,
    // at 144 dpi with scaledFrom 85 the result is qRound(127.5) = 128.
    const int dpi = logicalDpiX();
    return dpi == 96 ? at96 : qRound(scaledFrom * dpi / 96.0);
}

void TMainForm::buildStatusBar()
{
    // Widths at 96 pixels per inch, scaled on other screens; the last panel
    // takes what is left, the page panel is sized when page counting is on.
    const int widths[PanelCount] = {0, 120, 0, 80, 80, 70, 44, 40, 0};
    // Two tables are used so that a panel can have a different width at 96 dpi from the base it is
    // scaled from, as index 5 does.
    const int scaledWidths[PanelCount] = {0, 120, 0, 80, 80, 85, 44, 40, 0};
    const char *const hints[PanelCount] = {"", "Go to Line", "Go to Page", "", "", "Highlighter", "", "", ""};
    // One panel is made for each Panel value, in order, and appended to m_panels, so position i in
    // m_panels holds Panel(i). The three arrays must follow the same order.
    for (int i = 0; i < PanelCount; ++i) {
        const Panel which = Panel(i);
        auto *made = new TStatusPanel(this);
        made->setObjectName(QStringLiteral("Panel%1").arg(i));
        const int width = panelWidth(widths[i], scaledWidths[i]);
        // A width of 0 leaves the panel free to size itself.
        if (width > 0)
            made->setFixedWidth(width);
        if (which != Panel::Hint)
            made->setAlignment(Qt::AlignCenter);
        if (*hints[i])
            made->setToolTip(QLatin1String(hints[i]));
        // The hint panel stands for the status bar's own message, which
        // covers all the panels while a hint shows and is nothing otherwise.
        if (which == Panel::Hint)
            made->hide();
        // Only the Rest panel gets a stretch factor, so it takes up the space the fixed panels
        // leave over.
        statusBar()->addWidget(made, which == Panel::Rest ? 1 : 0);
        m_panels << made;
    }
    panel(Panel::Page)->hide();
    // Rest may shrink to nothing when the window is narrow.
    panel(Panel::Rest)->setMinimumWidth(0);
    // Conversions through LibreOffice run while the windows stay in use.
    statusBar()->addPermanentWidget(new TConversionIndicator(m_files->conversions(), this));
    panel(Panel::Caps)->setPanelText(QStringLiteral("CAPS"));
    panel(Panel::Num)->setPanelText(QStringLiteral("NUM"));
    // Builds a double-click handler that runs the named command only when it exists and is
    // enabled, so a double click never bypasses the command's own enabling.
    auto trigger = [this](const char *command) {
        return [this, command] {
            if (QAction *a = m_actions->action(QLatin1String(command)); a && a->isEnabled())
                a->trigger();
        };
    };
    connect(panel(Panel::Caret), &TStatusPanel::doubleClicked, this, trigger("EditGotoLine"));
    connect(panel(Panel::Page), &TStatusPanel::doubleClicked, this, trigger("EditGotoPage"));
    connect(panel(Panel::InsertMode), &TStatusPanel::doubleClicked, this, [this] {
        if (TDockableForm *doc = m_documents->ActiveDocument()) {
            // A real Insert key press is sent to the editor, so insert and overwrite mode switch
            // through the editor's own key handling and its insertModeChanged signal.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
            QCoreApplication::sendEvent(doc->Editor, &press);
        }
    });
    connect(panel(Panel::Highlighter), &TStatusPanel::doubleClicked, this,
            [this] { m_highlighting->SelectHighlighterCommand(m_documents->ActiveDocument(), this); });
    // toggle reads the current state itself; the panels are then read again to show the result.
    connect(panel(Panel::Caps), &TStatusPanel::doubleClicked, this, [this] {
        lockkeys::toggle(true);
        updateLockPanels();
    });
    connect(panel(Panel::Num), &TStatusPanel::doubleClicked, this, [this] {
        lockkeys::toggle(false);
        updateLockPanels();
    });
    // Sets the starting state of the lock panels.
    updateLockPanels();
}

void TMainForm::updateLockPanels()
{
    const lockkeys::State state = lockkeys::read();
    // A panel is enabled only while its key is on, so an unknown state greys both panels.
    panel(Panel::Caps)->setEnabled(state.known && state.caps);
    panel(Panel::Num)->setEnabled(state.known && state.num);
}

// Installed on every editor and its viewport by watchDocument. Drags carrying a local file are
// taken here and not passed on, while other drags reach the editor. Focus and key events are only
// observed, never consumed.
bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Files dragged from the desktop open wherever they are let go, the
    // editors included; text and pictures go on to the editor.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // The cast is valid for DragEnter too, because QDragEnterEvent derives from
        // QDragMoveEvent.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!droppedFile(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!droppedFile(drop->mimeData()).isEmpty()) {
            // The drop goes through the window's own handler, which opens the first file.
            dropEvent(drop);
            return true;
        }
    }
    // An editor taking the focus, or a lock key let go in one.
    if (event->type() == QEvent::FocusIn) {
        updateLockPanels();
    } else if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            updateLockPanels();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::buildPagesPopup()
{
    // Right-clicking a tab first makes it current, so the popup's commands act on that tab. A
    // click outside any tab (tabAt returns -1) keeps the current one.
    m_pagesPopup = m_actions->buildPopup(commands::pagesPopup(), this);
    m_pagesPopup->setObjectName(QStringLiteral("PagesPopup"));
    QTabBar *bar = m_pages->tabBar();
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint &at) {
        const int tab = bar->tabAt(at);
        if (tab >= 0)
            m_pages->setCurrentIndex(tab);
        // Save Selected is enabled or disabled before the popup shows, just as when the File menu
        // opens.
        if (m_selectionCheck)
            m_selectionCheck();
        m_pagesPopup->popup(bar->mapToGlobal(at));
    });
}

// The server is created and connected only once; later calls only listen again on the given
// folder. The multiple-instances setting is read through a lambda, so a change in the options
// takes effect without rebuilding the server. The result is whatever listen returns.
bool TMainForm::listenForCopies(const QString &folder)
{
    if (!m_server) {
        m_server = new instance::TInstanceServer(this);
        m_server->setMultipleInstances([this] { return m_settings.MultipleInstances; });
        connect(m_server, &instance::TInstanceServer::restoreRequested, this, &TMainForm::restoreInstance);
        // Opened once the other copy has its answer, never while it waits.
        connect(m_server, &instance::TInstanceServer::openRequested, this, &TMainForm::openWhenStarted,
                Qt::QueuedConnection);
    }
    return m_server->listen(folder);
}

void TMainForm::openFromOutside(const QString &name)
{
    const QString path = instance::expandLongPath(name);
    // The format is chosen from the extension of the expanded path.
    m_files->OpenDocument(path, FormatFromExtension(path));
}

void TMainForm::openWhenStarted(const QString &name)
{
    // Until the window has shown and offered recovery, names are queued. showEvent's deferred step
    // opens them in arrival order.
    if (!m_started) {
        m_waiting << name;
        return;
    }
    openFromOutside(name);
}

void TMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *event)
{
    // Only the first of several files.
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    // The drop is accepted before the file opens, so the source sees it as handled.
    event->acceptProposedAction();
    openFromOutside(file);
}

void TMainForm::restoreInstance()
{
    // The window is restored first when it is in the tray, minimised or hidden, because raise and
    // activate alone would not bring it back.
    if (m_tray->inTray() || isMinimized() || isHidden())
        m_tray->restore(false);
    raise();
    activateWindow();
}

void TMainForm::openInNewWindowCommand()
{
    // Qt expects filter entries separated by ";;".
    const QStringList filters = dialogFilters(kOpenFilter);
    const QStringList files = QFileDialog::getOpenFileNames(this, QStringLiteral("Open in New Window"),
                                                            m_files->dialogFolder(), filters.join(QLatin1String(";;")));
    // files.value(0) gives an empty string when the dialog was cancelled, and the first file's
    // folder otherwise.
    m_files->folderUsed(files.value(0));
    if (!files.isEmpty())
        openInNewWindows(files);
}

void TMainForm::openInNewWindows(const QStringList &files)
{
    // The new copies start with this copy's settings.
    saveSettings();
    // From now on this copy no longer answers as "the one".
    if (m_server)
        m_server->setToken(m_server->token() + 1);
    // Each file gets its own copy with that single file as its argument. Whether a start failed is
    // not checked, and this window is minimised either way.
    for (const QString &file : files)
        launchCopy({file});
    showMinimized();
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && isVisible() && m_settings.Tray) {
        // After the window manager has finished minimising; by then the
        // window may have been restored again, or the setting changed.
        QTimer::singleShot(0, this, [this] {
            if (isMinimized() && isVisible() && m_settings.Tray)
                m_tray->minimiseToTray(windowTitle());
        });
    }
}

void TMainForm::watchDocument(TDockableForm *doc)
{
    // Wraps a slot so that it runs only while the document that emitted the signal is the active
    // one at that moment. The variadic lambda forwards whatever arguments the signal carries.
    // Signals from background documents are dropped, and showDocumentState brings the panels up to
    // date when a document becomes active.
    auto forActive = [this, doc](auto apply) {
        return [this, doc, apply](auto... args) {
            if (doc == m_documents->ActiveDocument())
                apply(args...);
        };
    };
    connect(doc, &TDockableForm::caretText, this, forActive([this](const QString &text) { panel(Panel::Caret)->setPanelText(text); }));
    connect(doc, &TDockableForm::modifiedChanged, this,
            forActive([this](bool modified) { panel(Panel::Modified)->setPanelText(docstatus::modifiedPanel(modified)); }));
    connect(doc, &TDockableForm::undoCaptions, this,
            forActive([this](const QString &undo, const QString &redo) { m_edit->setUndoCaptions(undo, redo); }));
    connect(doc, &TDockableForm::insertModeChanged, this,
            forActive([this](bool insert) { panel(Panel::InsertMode)->setPanelText(docstatus::insertPanel(insert)); }));
    // New documents take the print settings' unit straight away; ApplySettings updates it later.
    doc->setMeasureUnit(m_print.MeasureUnit);
    // The Paragraph and Tabs commands, asked for by the ruler's double clicks.
    connect(doc, &TDockableForm::paragraphDialogRequested, this,
            [this] { m_actions->action(QStringLiteral("EditParagraph"))->trigger(); });
    connect(doc, &TDockableForm::tabsDialogRequested, this,
            [this] { m_actions->action(QStringLiteral("FormatTabs"))->trigger(); });
    // Reading a large file: how far it has come, in the caret panel. Only the panel is
    // painted at once; nothing else of the program runs in the middle of a read.
    connect(doc->Editor, &TRichEditPro::loadProgress, this, [this](qint64 read, qint64 total) {
        const QString text = docstatus::loadProgress(read, total);
        // An empty text or an unchanged one skips the repaint, so repeated reports at the same
        // stage cost nothing.
        if (text.isEmpty() || text == panel(Panel::Caret)->panelText())
            return;
        panel(Panel::Caret)->setPanelText(text);
        panel(Panel::Caret)->repaint();
        // Once the read is over, the panel goes back to the caret.
        QTimer::singleShot(0, this, [this] {
            if (TDockableForm *active = m_documents->ActiveDocument())
                showDocumentState(active);
        });
    });
    // Focus and key events arrive at the editor, while drags arrive at its viewport, so both need
    // the filter.
    doc->Editor->installEventFilter(this);
    doc->Editor->viewport()->installEventFilter(this);
    doc->Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(doc->Editor, &QWidget::customContextMenuRequested, this, [this, doc](const QPoint &at) {
        // The commands are updated synchronously, not scheduled, so the popup shows the right
        // enabled states and the spell suggestions for the current position.
        updateCommands();
        m_spell->AddPopupSuggestions(m_documentPopup);
        m_documentPopup->popup(doc->Editor->mapToGlobal(at));
    });
    // The commands follow the editor's state at the next idle moment.
    connect(doc->Editor, &TRichEditPro::selectionChanged, this, [this, doc] {
        if (doc == m_documents->ActiveDocument()) {
            // Select All is enabled right away; the rest waits for the batched update.
            m_actions->setEnabled(QStringLiteral("EditSelectAllCmd"), true);
            scheduleCommandUpdate();
        }
    });
    connect(doc->Editor, &TRichEditPro::changed, this, [this, doc] {
        // The caret line is recoloured for every document that changes, active or not; only the
        // command update is limited to the active one.
        m_highlighting->RecolourCaretLine(doc);
        if (doc == m_documents->ActiveDocument())
            scheduleCommandUpdate();
    });
}

void TMainForm::showDocumentState(TDockableForm *doc)
{
    // Shows the state of a document that has just become active, because the forActive slots
    // ignored its signals while it was in the background.
    doc->selectionChanged();
    panel(Panel::Modified)->setPanelText(docstatus::modifiedPanel(doc->Editor->document()->isModified()));
    panel(Panel::InsertMode)->setPanelText(docstatus::insertPanel(doc->insertMode()));
}

void TMainForm::buildMenus()
{
    // Commands are bound by name before buildMenuBar, so the menus it builds find their slots.
    m_actions = new TActionList(this);
    auto active = [this] { return m_documents->ActiveDocument(); };
    TActionList *a = m_actions;
    a->bind(QStringLiteral("FileNewCmd"), [this] { m_documents->NewTab(TDockableForm::untitledName()); });
    a->bind(QStringLiteral("FileOpenCmd"), [this] { m_files->Open(); });
    a->bind(QStringLiteral("FileNewWindowCmd"), [this] { openInNewWindowCommand(); });
    a->bind(QStringLiteral("FileSaveCmd"), [this, active] { m_files->Save(active()); });
    a->bind(QStringLiteral("FileSaveAsCmd"), [this, active] { m_files->SaveAs(active()); });
    a->bind(QStringLiteral("FileSaveSelected"), [this, active] { m_files->SaveSelected(active()); });
    a->bind(QStringLiteral("FileSaveAll"), [this] { m_files->SaveAll(); });
    a->bind(QStringLiteral("FileClose"), [this, active] { m_documents->Close(active()); });
    a->bind(QStringLiteral("FileClose2"), [this, active] { m_documents->Close(active()); });
    a->bind(QStringLiteral("FileCloseAll"), [this] { m_documents->CloseAll(); });
    a->bind(QStringLiteral("FileDeleteCmd"), [this, active] { m_files->DeleteDocument(active()); });
    a->bind(QStringLiteral("FileRefreshCmd"), [this, active] { m_files->RefreshFromDisk(active()); });
    a->bind(QStringLiteral("FileExitCmd"), [this] { close(); });
    a->bind(QStringLiteral("InsertFile"), [this, active] { m_files->InsertTextFile(active()); });
    a->bind(QStringLiteral("ToolsWord"), [this, active] { m_files->EditInWord(active()); });
    a->bind(QStringLiteral("WindowCascade"), [this] { m_documents->Cascade(); });
    a->bind(QStringLiteral("WindowTileHorizontal"), [this] { m_documents->TileHorizontal(); });
    a->bind(QStringLiteral("WindowTileVertical"), [this] { m_documents->TileVertical(); });
    a->bind(QStringLiteral("WindowTabbed"), [this] { m_documents->Tabbed(); });
    m_sidePanels->bindCommands(a);
    // Ctrl+Tab as well, as tabbed programs here have it.
    a->bind(QStringLiteral("FileNext"), [this] { m_documents->Next(); })
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_Tab)});
    a->bind(QStringLiteral("FilePrevious"), [this] { m_documents->Previous(); })
        ->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)});

    // These locals are filled in by fillPlace while buildMenuBar runs, and are read once it
    // returns.
    QMenu *recentMenu = nullptr, *toolsMenu = nullptr;
    QMenu *zoredeRidizMenu = nullptr;
    QAction *recentPlace = nullptr, *languagesPlace = nullptr, *zoredeRidizPlace = nullptr;
    a->fillPlace = [this, active, &recentMenu, &recentPlace, &toolsMenu, &languagesPlace, &zoredeRidizMenu,
                    &zoredeRidizPlace](const QString &place, QMenu *menu, QAction *before) {
        if (place == QLatin1String("RecentFiles")) {
            recentMenu = menu;
            recentPlace = before;
        } else if (place == QLatin1String("Languages")) {
            toolsMenu = menu;
            languagesPlace = before;
        } else if (place == QLatin1String("ZoredeRidiz")) {
            zoredeRidizMenu = menu;
            zoredeRidizPlace = before;
        } else if (place == QLatin1String("Import")) {
            // The entry's index is captured, so Import receives the position in importEntries, not
            // the caption.
            for (int i = 0; i < TDocumentFiles::importEntries().size(); ++i) {
                auto *entry = new QAction(QString::fromLatin1(TDocumentFiles::importEntries()[i].caption), menu);
                connect(entry, &QAction::triggered, this, [this, i] { m_files->Import(i); });
                menu->insertAction(before, entry);
            }
        } else if (place == QLatin1String("Export")) {
            for (int i = 0; i < TDocumentFiles::exportEntries().size(); ++i) {
                auto *entry = new QAction(QString::fromLatin1(TDocumentFiles::exportEntries()[i].caption), menu);
                connect(entry, &QAction::triggered, this, [this, i, active] { m_files->Export(active(), i); });
                menu->insertAction(before, entry);
            }
        }
    };
    a->buildMenuBar(menuBar());
    a->fillPlace = nullptr; // it captured locals
    // The objects that fill the placeholder menus are created only after the menu bar exists. A
    // placeholder that the menu layout lacks leaves its pointer null, and that menu is skipped.
    m_stores = new TStoreMenus(this, a, m_documents, m_files, m_store, m_settings);
    if (recentMenu)
        m_stores->makeRecentEntries(recentMenu, recentPlace);
    m_spell = new TSpellCommands(this, a, m_documents, m_settings);
    if (toolsMenu)
        m_spell->FillLanguageMenu(toolsMenu, languagesPlace);
    m_zoredeRidiz = new TZoredeRidizCommands(this);
    if (zoredeRidizMenu)
        m_zoredeRidiz->fillMenu(zoredeRidizMenu, zoredeRidizPlace);
    // The Window menu is filled each time it opens, so it always lists the current documents.
    m_windowMenu = a->menu(QStringLiteral("WindowMenu"));
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] { m_documents->fillWindowMenu(m_windowMenu); });

    m_view = new TViewCommands(this, a, m_documents, m_settings);
    m_edit = new TEditCommands(this, a, m_documents, m_settings);
    m_format = new TFormatBar(this, a, m_documents, m_settings);
    auto *convert = new TConvertCommands(this, a, m_documents, m_settings);
    new TDocumentInfoCommands(this, a, m_documents, m_settings);
    new TSearchCommands(this, a, m_documents);
    new THyperlinkCommand(this, a, m_documents, m_files);
    auto *formatDialogs = new TFormatCommands(this, a, m_documents, m_print);
    new TFontCommand(this, a, m_documents, m_format, m_settings);
    // Every file dialog starts where the document dialogs do, not in the
    // folder the program happened to be started from.
    m_edit->choosePicture = [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Insert Picture"), m_files->dialogFolder(),
                                                          TEditCommands::pictureFilter());
        m_files->folderUsed(file);
        return file;
    };
    convert->askExportFile = [this](const QString &title) {
        int filter = 1;
        return m_files->ui.saveFile(title, QStringLiteral("All Files (*.*)|*.*"), QString(), &filter, QString());
    };
    new TCryptCommands(this, a, m_documents);
    new TOptionsCommands(this);
    m_mail = new TMailCommands(this, a, m_documents, m_settings);
    // After a format change, the active document reports its selection again so that the controls
    // show the new formatting.
    auto refresh = [this] {
        if (TDockableForm *doc = m_documents->ActiveDocument())
            doc->selectionChanged();
    };
    connect(m_format, &TFormatBar::formattingChanged, this, refresh);
    connect(m_edit, &TEditCommands::formattingChanged, this, refresh);
    connect(formatDialogs, &TFormatCommands::formattingChanged, this, [this] { scheduleCommandUpdate(); });
    connect(m_format, &TFormatBar::numberingStylesRequested, formatDialogs, &TFormatCommands::numberingStyles);

    // Save Selected needs a selection, looked at whenever a menu holding it opens.
    m_selectionCheck = [this, active] {
        TDockableForm *doc = active();
        m_actions->setEnabled(QStringLiteral("FileSaveSelected"), doc && doc->Editor->textCursor().hasSelection());
    };
    connect(a->menu(QStringLiteral("FileMenu")), &QMenu::aboutToShow, this, [this] { m_selectionCheck(); });

    // Toolbar drop-downs of commands that are menus themselves.
    auto showMenu = [this](const char *menuName) {
        return [this, menuName] {
            if (QMenu *m = m_actions->menu(QLatin1String(menuName)))
                m->popup(QCursor::pos());
        };
    };
    a->bind(QStringLiteral("ToolsImport"), showMenu("ToolsImportMenu"));
    a->bind(QStringLiteral("ToolsExport"), showMenu("ToolsExportMenu"));
    a->bind(QStringLiteral("ToolsZoredeRidiz"), showMenu("ToolsZoredeRidizMenu"));
    // buildToolbars asks for widgets by place name; any name not listed gives nullptr.
    a->widgetFor = [this](const QString &place) -> QWidget * {
        if (place == QLatin1String("ZoomBox"))
            return m_view->zoomBox();
        if (place == QLatin1String("FontName"))
            return m_format->fontNameBox();
        if (place == QLatin1String("FontSize"))
            return m_format->fontSizeBox();
        return nullptr;
    };
    // Drop-downs not handled here are left to the format bar.
    a->dropDownFor = [this](const QString &command) -> QMenu * {
        if (command == QLatin1String("FileOpenCmd"))
            return m_stores->openDropDown();
        if (command == QLatin1String("ToolsOpenBookmarks"))
            return m_stores->bookmarksDropDown();
        if (command == QLatin1String("ToolsImport"))
            return m_actions->menu(QStringLiteral("ToolsImportMenu"));
        if (command == QLatin1String("ToolsExport"))
            return m_actions->menu(QStringLiteral("ToolsExportMenu"));
        if (command == QLatin1String("ToolsZoredeRidiz"))
            return m_actions->menu(QStringLiteral("ToolsZoredeRidizMenu"));
        return m_format->dropDownFor(command);
    };
    // The toolbars are built only after widgetFor and dropDownFor are set, since building them
    // uses both.
    a->buildToolbars(this);
    m_documentPopup = a->buildPopup(commands::documentPopup(), this);
    m_documentPopup->setObjectName(QStringLiteral("DocumentPopup"));
    m_toolbarPopup = a->buildPopup(commands::toolbarPopup(), this);
    m_toolbarPopup->setObjectName(QStringLiteral("PopupToolBar"));
    connect(m_toolbarPopup, &QMenu::aboutToShow, m_view, &TViewCommands::updateTicks);
}

QMenu *TMainForm::createPopupMenu()
{
    // Toolbars and the status bar share one context menu; Customize only
    // makes sense on a toolbar.
    // The toolbar under the pointer, also when the pointer is on one of its buttons.
    m_popupToolbar = nullptr;
    // Walks up from the widget under the pointer until it reaches a toolbar, so a click on a
    // toolbar button also finds its toolbar.
    for (QWidget *w = childAt(mapFromGlobal(QCursor::pos())); w && !m_popupToolbar; w = w->parentWidget())
        m_popupToolbar = qobject_cast<QToolBar *>(w);
    m_actions->setEnabled(QStringLiteral("ToolbarCustomize"), m_popupToolbar);
    auto *menu = new QMenu(this);
    // A fresh menu is filled with the shared popup's actions, and its ticks are updated before it
    // is returned.
    menu->addActions(m_toolbarPopup->actions());
    m_view->updateTicks();
    return menu;
}

void TMainForm::updateCommands()
{
    // The flag is cleared first, so a request made during this update schedules another pass
    // instead of being lost.
    m_commandUpdatePending = false;
    m_edit->updateEnabled();
    TDockableForm *doc = m_documents->ActiveDocument();
    // Without an active document, only the edit commands are updated.
    if (doc) {
        m_format->refresh(doc);
        m_view->showZoom(doc);
    }
    // Background page counting starts from here.
    if (m_pageCounting)
        m_pageCounting->IdleCheck();
}

void TMainForm::scheduleCommandUpdate()
{
    // Coalesces requests: a keystroke that fires both selectionChanged and changed still leads to
    // only one updateCommands at the next idle moment.
    if (m_commandUpdatePending)
        return;
    m_commandUpdatePending = true;
    QTimer::singleShot(0, this, &TMainForm::updateCommands);
}

void TMainForm::applyPlacement()
{
    // The stored size is always used. The position is used only when mainWindowPlacement says to
    // keep it; otherwise the window is centred on the available area of its screen.
    const TMainWindowPlacement p = mainWindowPlacement(m_settings);
    resize(p.restored.size());
    if (p.keepPosition) {
        move(p.restored.topLeft());
    } else if (QScreen *shown = screen()) {
        // Nowhere stored: the middle of the screen.
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, p.restored.size(), shown->availableGeometry())
                 .topLeft());
    }
    // Maximising is applied after resize and move, so the restored geometry underneath stays as
    // stored.
    if (p.maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    if (m_settings.StayOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void TMainForm::updateCaption(const QString &documentName)
{
    setWindowTitle(QStringLiteral("%1 - %2").arg(documentName, QStringLiteral(QUILLORA_NAME)));
}

void TMainForm::saveSettings()
{
    // The state is stored as 2 for maximised, 1 for minimised and 0 for normal. The geometry is
    // recorded only in the normal state, so a maximised window keeps its last restored rectangle.
    m_settings.WindowState = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    const QRect normal = normalGeometry();
    if (m_settings.WindowState == 0 && normal.isValid()) {
        m_settings.Left = normal.left();
        m_settings.Top = normal.top();
        m_settings.Width = normal.width();
        m_settings.Height = normal.height();
    }
    // The window section, options, print settings and toolbars are all written to m_store, and
    // sync then writes the store out in one go.
    SaveWindowsSection(m_store, m_settings);
    SaveOptions(m_store, m_settings);
    SavePrintSettings(m_store, m_print);
    m_toolbarLayout->SaveToolbarLayout();
    m_toolbarLayout->SaveToolbarButtons();
    m_store.sync();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Saves still converting end first, so that the questions below see
    // which documents they left unsaved.
    m_files->finishConversions();
    // Every document first; a cancelled question keeps the program open.
    if (!m_documents->CloseAll()) {
        event->ignore();
        return;
    }
    // The tools close before the settings are written: they note which were
    // open, and the snippets and catalogs write their files as they close.
    m_sidePanels->recordAndClose();
    // Settings are saved only after every document has closed without a cancel, so a cancelled
    // close writes nothing.
    saveSettings();
    m_plugins->UnloadPlugins();
    // The server keeps serving other programs; it only hears that we left.
    m_zoredeRidiz->StopLink();
    // Autosave files are removed last, once every document has been either saved or discarded.
    m_autosave->RemoveAutosaveFiles();
    event->accept();
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // m_shown makes the startup step below run only on the first show, not on each restore from
    // the tray or minimised state.
    if (m_shown)
        return;
    m_shown = true;
    // Once, and answered before a file named on the command line or handed
    // over meanwhile is opened: the question's own event loop must not open
    // them underneath it.
    QTimer::singleShot(0, this, [this] {
        m_autosave->OfferRecovery();
        LoadWindowsSection(m_store, m_settings);
        m_sidePanels->reopen();
        if (TDockableForm *doc = m_documents->ActiveDocument())
            doc->Editor->setFocus();
        m_started = true;
        // std::exchange empties m_waiting before opening, and m_started is already set, so later
        // names bypass the queue.
        for (const QString &name : std::exchange(m_waiting, {}))
            openFromOutside(name);
    });
}
