#include "MainForm.h"

#include "common/Version.h"
#include "settings/DataFolders.h"

#include "DockableForm.h"
#include "DocumentSet.h"
#include "DocumentFiles.h"
#include "DocumentFormat.h"
#include "DocumentStatus.h"
#include "InstanceChannel.h"
#include "LockKeys.h"
#include "PageControl.h"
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
#include <QProcess>
#include <QTabBar>
#include <QTimer>
#include <QStatusBar>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabWidget>

namespace {

// The first local file of a drop, or empty.
QString droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    return !urls.isEmpty() && urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
}

} // namespace

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    LoadOptions(m_store, m_settings, datafolders::applicationDataHome());
    LoadPrintSettings(m_store, m_print);
    applyPlacement();

    auto *pages = new TPageControl(this);
    m_pages = pages;
    m_pages->setObjectName(QStringLiteral("MainPageControl"));
    setCentralWidget(m_pages);
    m_documents = new TDocumentSet(m_pages, this);
    m_documents->askSave = [this](TDockableForm *doc) {
        const auto answer = QMessageBox::question(this, QStringLiteral(QUILLORA_NAME),
                                                  QStringLiteral("Save changes to %1?").arg(doc->Path()),
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        return answer == QMessageBox::Yes ? TDocumentSet::Answer::Yes
               : answer == QMessageBox::No ? TDocumentSet::Answer::No
                                           : TDocumentSet::Answer::Cancel;
    };
    m_documents->initDocument = [this](TDockableForm *doc) { doc->initDocument(m_settings); };
    m_files = new TDocumentFiles(m_documents, m_settings, this);
    m_documents->save = [this](TDockableForm *doc) { return m_files->Save(doc); };
    connect(m_documents, &TDocumentSet::activeDocumentChanged, this, [this](TDockableForm *doc) {
        updateCaption(doc ? doc->ShortName() : QStringLiteral("Untitled"));
        if (doc)
            showDocumentState(doc);
    });
    connect(m_documents, &TDocumentSet::documentCreated, this, &TMainForm::watchDocument);
    launchCopy = [](const QStringList &arguments) {
        return QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
    };
    m_tray = new TTrayControl(this);
    connect(m_tray, &TTrayControl::exitRequested, this, &QWidget::close);
    connect(m_tray, &TTrayControl::openRequested, this, [this] {
        if (auto *open = findChild<QAction *>(QStringLiteral("FileOpenCmd")))
            open->trigger();
    });
    buildMenus();
    buildStatusBar();
    buildPagesPopup();
    setAcceptDrops(true);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            updateLockPanels();
    });
    m_documents->NewTab(QStringLiteral("Untitled"));
    updateCaption(QStringLiteral("Untitled"));
    ApplySettings();
}

void TMainForm::ApplySettings()
{
    for (TDockableForm *doc : m_documents->DocumentList())
        doc->applySettings(m_settings);
    // Changing a window flag hides the window: only when it really changes,
    // and shown again at once.
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != m_settings.StayOnTop) {
        const bool visible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, m_settings.StayOnTop);
        if (visible)
            show();
    }
}

void TMainForm::buildStatusBar()
{
    // Panel widths at 96 dpi; panel 0 takes what is left, panel 2 (page
    // count) is sized when page counting is on.
    const int widths[] = {0, 120, 0, 80, 80, 85, 44, 40};
    const qreal scale = logicalDpiX() / 96.0;
    for (int i = 0; i < 8; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        if (widths[i] > 0)
            label->setFixedWidth(qRound(widths[i] * scale));
        if (i == 0)
            statusBar()->addWidget(label, 1);
        else
            statusBar()->addPermanentWidget(label);
        m_panels << label;
    }
    m_panels[2]->hide();
    m_panels[6]->setText(QStringLiteral("CAPS"));
    m_panels[7]->setText(QStringLiteral("NUM"));
    updateLockPanels();
}

void TMainForm::updateLockPanels()
{
    const lockkeys::State state = lockkeys::read();
    m_panels[6]->setEnabled(state.known && state.caps);
    m_panels[7]->setEnabled(state.known && state.num);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Files dragged from the desktop open wherever they are let go, the
    // editors included; text and pictures go on to the editor.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!droppedFile(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!droppedFile(drop->mimeData()).isEmpty()) {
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
    m_pagesPopup = new QMenu(this);
    m_pagesPopup->setObjectName(QStringLiteral("PagesPopup"));
    // Commands still to come keep their places, disabled.
    const struct {
        const char *name, *caption;
    } entries[] = {
        {"FileNewCmd", "&New"}, {"FileOpenCmd", "&Open..."}, {"FileNewWindowCmd", "Open in New &Window..."},
        {nullptr, nullptr},
        {"FileSaveCmd", "&Save"}, {"FileSaveAsCmd", "Save &As..."}, {"FileSaveSelected", "Save Selected..."},
        {"FileSaveAll", "Sa&ve All"}, {"FileClose", "&Close"}, {"FileCloseAll", "C&lose All"},
        {nullptr, nullptr},
        {"FileProperties", "Prop&erties"},
    };
    for (const auto &e : entries) {
        if (!e.name) {
            m_pagesPopup->addSeparator();
            continue;
        }
        if (auto *action = findChild<QAction *>(QLatin1String(e.name))) {
            m_pagesPopup->addAction(action);
        } else {
            QAction *later = m_pagesPopup->addAction(QString::fromLatin1(e.caption));
            later->setEnabled(false);
        }
    }
    QTabBar *bar = m_pages->tabBar();
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint &at) {
        const int tab = bar->tabAt(at);
        if (tab >= 0)
            m_pages->setCurrentIndex(tab);
        if (m_selectionCheck)
            m_selectionCheck();
        m_pagesPopup->popup(bar->mapToGlobal(at));
    });
}

bool TMainForm::listenForCopies(const QString &folder)
{
    if (!m_server) {
        m_server = new instance::TInstanceServer(this);
        m_server->setMultipleInstances([this] { return m_settings.MultipleInstances; });
        connect(m_server, &instance::TInstanceServer::restoreRequested, this, &TMainForm::restoreInstance);
        // Opened once the other copy has its answer, never while it waits.
        connect(m_server, &instance::TInstanceServer::openRequested, this, &TMainForm::openFromOutside,
                Qt::QueuedConnection);
    }
    return m_server->listen(folder);
}

void TMainForm::openFromOutside(const QString &name)
{
    const QString path = instance::expandLongPath(name);
    m_files->OpenDocument(path, FormatFromExtension(path));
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
    event->acceptProposedAction();
    openFromOutside(file);
}

void TMainForm::restoreInstance()
{
    if (m_tray->inTray() || isMinimized() || isHidden())
        m_tray->restore(false);
    raise();
    activateWindow();
}

void TMainForm::openInNewWindowCommand()
{
    const QStringList filters = dialogFilters(kOpenFilter);
    const QStringList files = QFileDialog::getOpenFileNames(this, QStringLiteral("Open in New Window"),
                                                            m_settings.DocumentFolder, filters.join(QLatin1String(";;")));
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
    auto forActive = [this, doc](auto apply) {
        return [this, doc, apply](auto... args) {
            if (doc == m_documents->ActiveDocument())
                apply(args...);
        };
    };
    connect(doc, &TDockableForm::caretText, this, forActive([this](const QString &text) { m_panels[1]->setText(text); }));
    connect(doc, &TDockableForm::modifiedChanged, this,
            forActive([this](bool modified) { m_panels[3]->setText(docstatus::modifiedPanel(modified)); }));
    connect(doc, &TDockableForm::insertModeChanged, this,
            forActive([this](bool insert) { m_panels[4]->setText(docstatus::insertPanel(insert)); }));
    doc->Editor->installEventFilter(this);
    doc->Editor->viewport()->installEventFilter(this);
}

void TMainForm::showDocumentState(TDockableForm *doc)
{
    doc->selectionChanged();
    m_panels[3]->setText(docstatus::modifiedPanel(doc->Editor->document()->isModified()));
    m_panels[4]->setText(docstatus::insertPanel(doc->InsertMode));
}

void TMainForm::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    auto command = [this](QMenu *menu, const char *name, const char *caption, auto slot,
                          const QKeySequence &keys = {}) {
        QAction *action = menu->addAction(QString::fromLatin1(caption), this, slot);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        return action;
    };
    auto active = [this] { return m_documents->ActiveDocument(); };
    command(file, "FileNewCmd", "&New", [this] { m_documents->NewTab(QStringLiteral("Untitled")); }, QKeySequence::New);
    command(file, "FileOpenCmd", "&Open...", [this] { m_files->Open(); }, QKeySequence::Open);
    command(file, "FileNewWindowCmd", "Open in New &Window...", [this] { openInNewWindowCommand(); });
    file->addSeparator();
    command(file, "FileSaveCmd", "&Save", [this, active] { m_files->Save(active()); }, QKeySequence::Save);
    command(file, "FileSaveAsCmd", "Save &As...", [this, active] { m_files->SaveAs(active()); });
    QAction *saveSelected =
        command(file, "FileSaveSelected", "Save Selected...", [this, active] { m_files->SaveSelected(active()); });
    command(file, "FileSaveAll", "Sa&ve All", [this] { m_files->SaveAll(); });
    command(file, "FileClose", "&Close", [this, active] { m_documents->Close(active()); }, QKeySequence(Qt::CTRL | Qt::Key_F4));
    // The same command on Ctrl+W, outside the menu.
    QAction *close2 = new QAction(this);
    close2->setObjectName(QStringLiteral("FileClose2"));
    close2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(close2, &QAction::triggered, this, [this, active] { m_documents->Close(active()); });
    addAction(close2);
    command(file, "FileCloseAll", "C&lose All", [this] { m_documents->CloseAll(); });
    file->addSeparator();
    command(file, "FileDeleteCmd", "Delete the document", [this, active] { m_files->DeleteDocument(active()); })
        ->setStatusTip(QStringLiteral("Delete current document (unrecoverable!)"));
    command(file, "FileRefreshCmd", "Refresh from Disk", [this, active] { m_files->RefreshFromDisk(active()); });
    file->addSeparator();
    command(file, "FileExitCmd", "E&xit", [this] { close(); }, QKeySequence(Qt::ALT | Qt::Key_X));
    // Save Selected needs a selection, looked at whenever a menu holding it opens.
    auto checkSelection = [active, saveSelected] {
        TDockableForm *doc = active();
        saveSelected->setEnabled(doc && doc->Editor->textCursor().hasSelection());
    };
    connect(file, &QMenu::aboutToShow, this, checkSelection);
    m_selectionCheck = checkSelection;

    QMenu *insert = menuBar()->addMenu(QStringLiteral("&Insert"));
    command(insert, "InsertFile", "&Text File...", [this, active] { m_files->InsertTextFile(active()); });

    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    QMenu *import = tools->addMenu(QStringLiteral("&Import"));
    import->setObjectName(QStringLiteral("ToolsImportMenu"));
    for (int i = 0; i < TDocumentFiles::importEntries().size(); ++i)
        import->addAction(QString::fromLatin1(TDocumentFiles::importEntries()[i].caption), this,
                          [this, i] { m_files->Import(i); });
    QMenu *exportMenu = tools->addMenu(QStringLiteral("&Export"));
    exportMenu->setObjectName(QStringLiteral("ToolsExportMenu"));
    for (int i = 0; i < TDocumentFiles::exportEntries().size(); ++i)
        exportMenu->addAction(QString::fromLatin1(TDocumentFiles::exportEntries()[i].caption), this,
                              [this, i, active] { m_files->Export(active(), i); });
    command(tools, "ToolsWord", "Edit in MS &Word...", [this, active] { m_files->EditInWord(active()); })
        ->setStatusTip(QStringLiteral("Edit current text in Microsoft Word if available"));

    m_windowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
    m_windowMenu->addAction(QStringLiteral("&Cascade"), this, [this] { m_documents->Cascade(); })
        ->setObjectName(QStringLiteral("WindowCascade"));
    m_windowMenu->addAction(QStringLiteral("Tile &Horizontal"), this, [this] { m_documents->TileHorizontal(); })
        ->setObjectName(QStringLiteral("WindowTileHorizontal"));
    m_windowMenu->addAction(QStringLiteral("Tile &Vertical"), this, [this] { m_documents->TileVertical(); })
        ->setObjectName(QStringLiteral("WindowTileVertical"));
    m_windowMenu->addAction(QStringLiteral("&Tabbed"), this, [this] { m_documents->Tabbed(); })
        ->setObjectName(QStringLiteral("WindowTabbed"));
    m_windowMenu->addSeparator();
    QAction *next = m_windowMenu->addAction(QStringLiteral("&Next"), this, [this] { m_documents->Next(); });
    next->setObjectName(QStringLiteral("FileNext"));
    // Ctrl+Tab as well, as tabbed programs here have it.
    next->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_Tab)});
    QAction *previous = m_windowMenu->addAction(QStringLiteral("&Previous"), this, [this] { m_documents->Previous(); });
    previous->setObjectName(QStringLiteral("FilePrevious"));
    previous->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)});
    m_windowMenu->addSeparator();
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] { m_documents->fillWindowMenu(m_windowMenu); });
}

void TMainForm::applyPlacement()
{
    const TMainWindowPlacement p = mainWindowPlacement(m_settings);
    resize(p.restored.size());
    if (p.keepPosition)
        move(p.restored.topLeft());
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
    m_settings.WindowState = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    const QRect normal = normalGeometry();
    if (m_settings.WindowState == 0 && normal.isValid()) {
        m_settings.Left = normal.left();
        m_settings.Top = normal.top();
        m_settings.Width = normal.width();
        m_settings.Height = normal.height();
    }
    SaveWindowsSection(m_store, m_settings);
    SaveOptions(m_store, m_settings);
    SavePrintSettings(m_store, m_print);
    m_store.sync();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Every document first; a cancelled question keeps the program open.
    if (!m_documents->CloseAll()) {
        event->ignore();
        return;
    }
    saveSettings();
    event->accept();
}
