#include "MainForm.h"

#include "common/Version.h"
#include "settings/DataFolders.h"

#include "DockableForm.h"
#include "DocumentSet.h"
#include "DocumentFormat.h"
#include "DocumentStatus.h"
#include "InstanceChannel.h"
#include "LockKeys.h"
#include "PageControl.h"
#include "TrayControl.h"
#include "editor/RichEditPro.h"

#include <QTextDocument>

#include <QCloseEvent>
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
        {"FileSaveCmd", "&Save"}, {"FileSaveAsCmd", "Save &As..."}, {"FileSaveSelected", "Save Se&lected..."},
        {"FileSaveAll", "Save A&ll"}, {"FileClose", "&Close"}, {"FileCloseAll", "C&lose All"},
        {nullptr, nullptr},
        {"FileProperties", "Propert&ies"},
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
        m_pagesPopup->popup(bar->mapToGlobal(at));
    });
}

bool TMainForm::listenForCopies(const QString &folder)
{
    if (!m_server) {
        m_server = new instance::TInstanceServer(this);
        m_server->setMultipleInstances([this] { return m_settings.MultipleInstances; });
        connect(m_server, &instance::TInstanceServer::restoreRequested, this, &TMainForm::restoreInstance);
    }
    return m_server->listen(folder);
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
    QAction *newDoc = file->addAction(QStringLiteral("&New"), this, [this] { m_documents->NewTab(QStringLiteral("Untitled")); });
    newDoc->setObjectName(QStringLiteral("FileNewCmd"));
    newDoc->setShortcut(QKeySequence::New);
    QAction *close = file->addAction(QStringLiteral("&Close"), this, [this] { m_documents->Close(m_documents->ActiveDocument()); });
    close->setObjectName(QStringLiteral("FileClose"));
    close->setShortcut(QKeySequence::Close);
    QAction *newWindow = file->addAction(QStringLiteral("Open in New &Window..."), this, &TMainForm::openInNewWindowCommand);
    newWindow->setObjectName(QStringLiteral("FileNewWindowCmd"));
    QAction *closeAll = file->addAction(QStringLiteral("C&lose All"), this, [this] { m_documents->CloseAll(); });
    closeAll->setObjectName(QStringLiteral("FileCloseAll"));
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);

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
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab));
    QAction *previous = m_windowMenu->addAction(QStringLiteral("&Previous"), this, [this] { m_documents->Previous(); });
    previous->setObjectName(QStringLiteral("FilePrevious"));
    previous->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab));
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
