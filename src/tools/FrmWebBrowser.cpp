/*
 * A tool window that shows a document's text as a web page inside a TPreviewView, with a tool bar
 * of browser commands and a status line. UpdatePreview either writes the preview file and loads or
 * reloads it, or, for a sealed document, hands the page to the view from memory. The file is
 * deleted with the window. The Auto Update flag is a reference to the caller's bool, so toggling
 * it here changes it for the whole program. documentChanged is the owner's hook that Refresh, Home
 * and switching Auto Update on run to show the document again, and Dock and Close are left to the
 * owner through setDockHandler and closeRequested.
 */
#include "FrmWebBrowser.h"

#include "PreviewView.h"
#include "common/ByteIO.h"
#include "documents/PreviewFile.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace {

// The search page of the Search button.
const char kSearchPage[] = "https://duckduckgo.com/";

} // namespace

TfrmWebBrowser::TfrmWebBrowser(const QString &previewFile, bool &autoUpdate, QWidget *parent)
    : QWidget(parent)
    , m_file(previewFile)
    , m_autoUpdate(autoUpdate)
{
    setObjectName(QStringLiteral("frmWebBrowser"));
    setWindowTitle(QStringLiteral("WebBrowser Preview"));
    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(16, 16));
    m_view = new TPreviewView(this);
    m_address = new QComboBox(this);
    m_address->setObjectName(QStringLiteral("cmbAddress"));
    m_address->setEditable(true);
    m_address->setInsertPolicy(QComboBox::NoInsert);
    auto *addressLabel = new QLabel(QStringLiteral("Address:"), this);
    addressLabel->setBuddy(m_address);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));

    // Each hint is split at "|": for "Back|Go to the previous page", the text and tooltip are
    // "Back" and the status text is "Go to the previous page". A hint without "|" gives both parts
    // the whole hint.
    auto add = [this](const char *name, const char *icon, const char *hint, auto handler) {
        QAction *a = m_toolBar->addAction(QIcon::fromTheme(QLatin1String(icon)),
                                          QString::fromLatin1(hint).section(u'|', 0, 0));
        a->setObjectName(QLatin1String(name));
        a->setToolTip(QString::fromLatin1(hint).section(u'|', 0, 0));
        a->setStatusTip(QString::fromLatin1(hint).section(u'|', -1));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    add("tbiBack", "go-previous", "Back|Go to the previous page", [this] { m_view->back(); });
    add("tbiForward", "go-next", "Forward|Go to the next page", [this] { m_view->forward(); });
    add("tbiStop", "process-stop", "Stop|Stop the current page from loading", [this] { m_view->stop(); });
    add("tbiRefresh", "view-refresh", "Refresh|Refresh the contents of the current page", [this] { refresh(); });
    // The preview is this window's home: Home shows the document again.
    add("tbiHome", "go-home", "Home|Go to your home page", [this] { showDocument(); });
    add("tbiSearch", "edit-find", "Search|Search the Web", [this] { m_view->navigate(QUrl(QLatin1String(kSearchPage))); });
    m_toolBar->addSeparator();
    // Triggering does nothing by itself; the toggled connection below does the work.
    QAction *autoUpdateItem = add("tbiAutoUpdate", "view-refresh-symbolic",
                                  "Auto Update|Reload modified documents automatically", [] {});
    autoUpdateItem->setIcon(QIcon::fromTheme(QStringLiteral("chronometer")));
    autoUpdateItem->setCheckable(true);
    autoUpdateItem->setChecked(m_autoUpdate);
    // The flag is the caller's own bool, so the change holds everywhere. Switching it on runs the
    // change notification once, so the preview catches up with edits made while it was off.
    connect(autoUpdateItem, &QAction::toggled, this, [this](bool on) {
        m_autoUpdate = on;
        if (on && documentChanged)
            documentChanged();
    });
    m_toolBar->addSeparator();
    m_dock = add("tbiDock", "view-split-left-right", "Dock|Dock this window", [this] {
        if (m_dockHandler)
            m_dockHandler();
    });
    m_dock->setCheckable(true);
    // Stays disabled until setDockHandler supplies a handler and allows docking.
    m_dock->setEnabled(false);
    add("tbiClose", "window-close", "Close|Close this window", [this] { emit closeRequested(); });

    auto *addressRow = new QWidget(this);
    auto *row = new QHBoxLayout(addressRow);
    row->setContentsMargins(2, 0, 2, 0);
    row->addWidget(addressLabel);
    row->addWidget(m_address, 1);
    // Made hidden: the preview's address is the window's own business.
    addressRow->setVisible(false);
    addressRow->setObjectName(QStringLiteral("pnlAddress"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_view, 1);
    layout->addWidget(addressRow);
    layout->addWidget(m_status);

    // The preview file is the first history entry, so the address box starts at it.
    m_address->addItem(m_file);
    m_address->setEditText(m_file);
    // fromUserInput with the current directory as working folder lets a relative path or a bare
    // file name typed here resolve to a local file.
    connect(m_address->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { m_view->navigate(QUrl::fromUserInput(m_address->currentText(), QDir::currentPath())); });
    connect(m_address, &QComboBox::activated, this,
            [this](int index) { m_view->navigate(QUrl::fromUserInput(m_address->itemText(index), QDir::currentPath())); });
    // Local addresses are shown as file paths and all others as their full text.
    connect(m_view, &TPreviewView::navigated, this, [this](const QUrl &url) {
        navigated(url.isLocalFile() ? url.toLocalFile() : url.toString());
    });
    connect(m_view, &TPreviewView::statusTextChanged, this, [this](const QString &text) {
        m_status->setText(text);
        m_view->setToolTip(text);
    });
}

TfrmWebBrowser::~TfrmWebBrowser()
{
    // The file goes with the window whatever the window last showed; the result of the removal is
    // ignored.
    QFile::remove(m_file);
}

QAction *TfrmWebBrowser::action(const QString &objectName) const
{
    for (QAction *a : m_toolBar->actions())
        if (a->objectName() == objectName)
            return a;
    return nullptr;
}

bool TfrmWebBrowser::showingPreview() const
{
    return previewfile::isPreview(m_view->url().toString());
}

bool TfrmWebBrowser::UpdatePreview(const QString &plainText, bool sealed, const QString &documentFolder)
{
    if (sealed) {
        // Its text stays in memory; a copy of another document's text
        // written before goes too.
        QFile::remove(m_file);
        // The base is the preview file's name in the document's folder, so relative pictures and
        // links resolve beside the document, just as they would from a written file.
        const QString base = QDir(documentFolder).filePath(QLatin1String(previewfile::kName));
        m_view->setHtml(previewfile::page(plainText), QUrl::fromLocalFile(base));
        return true;
    }
    QString error;
    if (!byteio::writeFileAtomically(m_file, previewfile::bytes(plainText), &error)) {
        // A failed write is reported with the file name on the first line and the error text on
        // the second, and nothing is loaded.
        if (report)
            report(QStringLiteral("%1\r\n%2").arg(m_file, error));
        return false;
    }
    // If the view already shows this same file, the file is reloaded. After a link has led
    // elsewhere, or on the first update, the file is loaded anew.
    if (showingPreview() && m_view->url() == QUrl::fromLocalFile(m_file))
        m_view->reload();
    else
        m_view->navigate(QUrl::fromLocalFile(m_file));
    return true;
}

void TfrmWebBrowser::refresh()
{
    // On the preview, Refresh rebuilds the page from the document's current text instead of
    // reloading the old file; on any other page it reloads that page.
    if (showingPreview())
        showDocument();
    else
        m_view->reload();
}

void TfrmWebBrowser::showDocument()
{
    // The change notification once, as if Auto Update were on.
    const bool was = std::exchange(m_autoUpdate, true);
    if (documentChanged)
        documentChanged();
    m_autoUpdate = was;
}

void TfrmWebBrowser::navigated(const QString &address)
{
    m_address->setEditText(address);
    // An address joins the history list only once: findText returns -1 only for an address not yet
    // there.
    if (m_address->findText(address) < 0)
        m_address->addItem(address);
    m_address->setEditText(address);
}

void TfrmWebBrowser::setDockHandler(std::function<void()> dock, bool enabled)
{
    m_dockHandler = std::move(dock);
    // An empty handler leaves Dock disabled even where docking is allowed.
    m_dock->setEnabled(enabled && m_dockHandler);
}

void TfrmWebBrowser::setDocked(bool docked)
{
    // The action was made checkable at construction, so its pressed state can mirror whether the
    // window is docked.
    m_dock->setChecked(docked);
}
