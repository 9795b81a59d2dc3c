/*
 * Runs Find in Files. FindNow records the text in the combo's history, takes the documents through
 * takeDocuments and starts a TSearchThread. The thread's rowsFound batches are appended to the
 * TSearchResults model through a per-search hand-over QObject. The thread's finished signal is
 * queued back to endSearch, which joins and deletes the worker and restores the controls. Stop
 * only asks the worker to stop and drops batches still on their way. done and the destructor go
 * through abandonSearch, which avoids waiting on a worker that is itself blocked on a delivery in
 * progress. m_options refers to the caller's byte; the Settings menu shows it and flips its bits.
 */
#include "FrmSearchFiles.h"

#include "SearchResults.h"
#include "search/SearchHistory.h"
#include "search/TextOccurrences.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// The tool tip and the status tip share the hint. Auto-default is off so that Enter reaches Find
// Now, the only default button.
QPushButton *button(const QString &caption, const QString &hint, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmSearchFiles::TfrmSearchFiles(quint8 &options, QWidget *parent)
    : QDialog(parent)
    , m_options(options)
{
    setObjectName(QStringLiteral("frmSearchFiles"));
    setWindowTitle(QStringLiteral("Find in Files"));
    // The window is deleted when it closes, and its destructor abandons any running search.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setMinimumSize(272, 197);

    m_cmbFind = new QComboBox(this);
    m_cmbFind->setObjectName(QStringLiteral("cmbFind"));
    m_cmbFind->setEditable(true);
    // Typed text enters the list only through searchhistory::add in FindNow. The completer is off
    // so typing is never completed from earlier searches.
    m_cmbFind->setInsertPolicy(QComboBox::NoInsert);
    m_cmbFind->setCompleter(nullptr);
    auto *label = new QLabel(QStringLiteral("&Find what:"), this);
    label->setBuddy(m_cmbFind);

    m_btnFindNow = button(QStringLiteral("&Find Now"), QStringLiteral("Start your search"), this);
    m_btnFindNow->setDefault(true);
    m_btnStop = button(QStringLiteral("&Stop"), QStringLiteral("Stop your search"), this);
    m_btnNewSearch = button(QStringLiteral("&New Search"), QStringLiteral("Clear the results of your previous search"), this);
    m_btnSettings = button(QStringLiteral("Settings"), QStringLiteral("Settings for your search"), this);
    m_btnClose = button(QStringLiteral("Close"), QStringLiteral("Close this window"), this);

    auto *settings = new QMenu(m_btnSettings);
    m_caseSensitive = settings->addAction(QStringLiteral("Case Sensitive"));
    m_wholeWords = settings->addAction(QStringLiteral("Whole Words Only"));
    for (QAction *item : {m_caseSensitive, m_wholeWords})
        item->setCheckable(true);
    m_btnSettings->setMenu(settings);
    // The checks are reread from m_options each time the menu opens, so they show the byte as it
    // is then, not as it was at construction.
    auto showOptions = [this] {
        m_caseSensitive->setChecked(m_options & textoccurrences::CaseSensitive);
        m_wholeWords->setChecked(m_options & textoccurrences::WholeWordsOnly);
    };
    showOptions();
    connect(settings, &QMenu::aboutToShow, this, showOptions);
    // Each action flips only its own bit with XOR, so triggering Case Sensitive twice leaves the
    // byte as it was.
    auto toggle = [this](quint8 bit) { return [this, bit] { m_options ^= bit; }; };
    connect(m_caseSensitive, &QAction::triggered, this, toggle(textoccurrences::CaseSensitive));
    connect(m_wholeWords, &QAction::triggered, this, toggle(textoccurrences::WholeWordsOnly));

    m_rows = new TSearchResults(this);
    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("lstResults"));
    m_list->setToolTip(QStringLiteral("Search results"));
    m_list->setAccessibleName(QStringLiteral("Search results"));
    m_list->setModel(m_rows);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setStretchLastSection(true);
    // The filter watches resizes to keep the first column in proportion to the list's width; see
    // eventFilter.
    m_list->installEventFilter(this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_cmbFind, 1, 0);
    grid->addWidget(m_list, 2, 0, 1, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_btnFindNow, m_btnStop, m_btnNewSearch, m_btnSettings})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_btnClose);
    // The button column spans all three rows on the right, and row 2, the results list, takes any
    // extra height.
    grid->addLayout(buttons, 0, 1, 3, 1);
    grid->setRowStretch(2, 1);
    resize(420, 300);

    m_btnStop->setEnabled(false);
    // Find Now stays off until the combo holds text; updateFindNow turns it on from
    // editTextChanged.
    m_btnFindNow->setEnabled(false);
    connect(m_cmbFind, &QComboBox::editTextChanged, this, &TfrmSearchFiles::updateFindNow);
    connect(m_btnFindNow, &QPushButton::clicked, this, &TfrmSearchFiles::FindNow);
    connect(m_btnStop, &QPushButton::clicked, this, &TfrmSearchFiles::Stop);
    connect(m_btnNewSearch, &QPushButton::clicked, this, &TfrmSearchFiles::NewSearch);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTreeView::doubleClicked, this, &TfrmSearchFiles::openRow);
}

TfrmSearchFiles::~TfrmSearchFiles()
{
    abandonSearch();
}

void TfrmSearchFiles::setSearchText(const QString &text)
{
    m_cmbFind->setEditText(text);
    updateFindNow();
}

void TfrmSearchFiles::updateFindNow()
{
    // Find Now is possible only between searches and with text to look for.
    m_btnFindNow->setEnabled(!m_thread && !m_cmbFind->currentText().isEmpty());
}

void TfrmSearchFiles::FindNow()
{
    const QString text = m_cmbFind->currentText();
    // A click while a search runs, or with no way to take documents, does nothing.
    if (m_thread || text.isEmpty() || !takeDocuments)
        return;
    // When the timing environment variable is set, the time from here until the results are
    // painted is printed in endSearch.
    if (qEnvironmentVariableIsSet("QUILLORA_SEARCH_TIMING")) {
        m_timing = std::make_unique<QElapsedTimer>();
        m_timing->start();
    }
    QStringList history;
    for (int i = 0; i < m_cmbFind->count(); ++i)
        history << m_cmbFind->itemText(i);
    // searchhistory::add decides from the current items whether this text is new. Only then is it
    // appended, and the edit text is set again so the combo keeps showing the searched text.
    if (searchhistory::add(history, text)) {
        m_cmbFind->addItem(text);
        m_cmbFind->setEditText(text);
    }
    m_cmbFind->setEnabled(false);
    m_btnFindNow->setEnabled(false);
    m_btnStop->setEnabled(true);

    QStringList names;
    // takeDocuments fills names in the same order as the documents. The model is reset with them,
    // so rows can name their documents by index.
    QList<TSearchDocument> documents = takeDocuments(names);
    m_rows->reset(names);
    m_stopped = false;
    m_thread = new TSearchThread(text, m_options, std::move(documents));
    // Each search gets a fresh hand-over, child of the dialog, as the receiver of its connections.
    // Deleting it cuts that search's deliveries without touching any other connection.
    m_handover = new QObject(this);
    TSearchThread *thread = m_thread;
    // With a blocking queued connection, the worker waits until the GUI thread has appended each
    // batch before it goes on.
    connect(thread, &TSearchThread::rowsFound, m_handover, [this](const QList<TSearchRow> &rows) {
        // A batch already on its way when Stop was pressed stays out.
        if (m_stopped)
            return;
        // m_delivering tells abandonSearch that the GUI thread is inside this hand-over. Waiting
        // for the worker here would never return, because the worker is waiting for this call.
        m_delivering = true;
        m_rows->append(rows);
        m_delivering = false;
    }, Qt::BlockingQueuedConnection);
    // Queued, so endSearch runs on the GUI thread after the worker has finished; the wait inside
    // it then returns at once.
    connect(thread, &QThread::finished, m_handover, [this] { endSearch(); }, Qt::QueuedConnection);
    thread->start();
}

void TfrmSearchFiles::endSearch()
{
    // Returns when abandonSearch has already taken the worker away.
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // The hand-over is the context of the lambda now calling endSearch, so it is deleted later
    // rather than here.
    m_handover->deleteLater();
    m_handover = nullptr;
    m_cmbFind->setEnabled(true);
    m_btnStop->setEnabled(false);
    updateFindNow();
    if (m_timing) {
        // The rows as the user sees them: the list painted once they are in.
        m_list->viewport()->repaint();
        // Example output: "Find in Files: 120 rows in 0.0350 s".
        std::fprintf(stderr, "Find in Files: %d rows in %.4f s\n", m_rows->rowCount(), m_timing->nsecsElapsed() / 1e9);
        m_timing.reset();
    }
    emit searchEnded();
}

void TfrmSearchFiles::Stop()
{
    if (!m_thread)
        return;
    // The worker keeps running until it notices the request. Its finished signal still reaches
    // endSearch, while m_stopped keeps out any batch already queued.
    m_stopped = true;
    m_thread->Stop();
}

void TfrmSearchFiles::skipDocument(int index)
{
    // Between searches there is no worker, and nothing is done.
    if (m_thread)
        m_thread->skipDocument(index);
}

void TfrmSearchFiles::abandonSearch()
{
    if (!m_thread)
        return;
    m_stopped = true;
    m_thread->Stop();
    if (m_delivering) {
        // Closed while its rows were being shown: the worker waits for this
        // very hand-over to return, so it is left to end on its own.
        TSearchThread *thread = std::exchange(m_thread, nullptr);
        thread->disconnect(m_handover);
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        // Unparented so that deleting the dialog does not delete the hand-over while the delivery
        // still on the stack uses it. deleteLater removes it once control is back in the event
        // loop.
        m_handover->setParent(nullptr);
        m_handover->deleteLater();
        m_handover = nullptr;
        return;
    }
    delete m_handover; // lets a worker waiting on a hand-over go on to its end
    m_handover = nullptr;
    // No delivery is in progress here, so the worker can be joined before it is deleted.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void TfrmSearchFiles::NewSearch()
{
    Stop();
    // Stop does not wait, so the rows are cleared now. m_stopped keeps out any batch the worker
    // still hands over.
    m_rows->reset();
    m_cmbFind->setEditText(QString());
}

void TfrmSearchFiles::done(int result)
{
    // However the window closes, its search ends first and delivers nothing more.
    abandonSearch();
    QDialog::done(result);
}

void TfrmSearchFiles::openRow(const QModelIndex &index)
{
    if (!index.isValid() || !openResult)
        return;
    const TSearchRow row = m_rows->row(index.row());
    // Row positions are one-based, hence the minus one. The length is the needle derived from the
    // combo's current text. For example, position 5 with the needle "abc" selects from 4 for 3.
    openResult(row.document, row.position - 1, int(textoccurrences::needleOf(m_cmbFind->currentText()).size()));
}

bool TfrmSearchFiles::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::Resize)
        m_list->header()->resizeSection(0, int(std::lrint(0.623 * m_list->width())));
    return QDialog::eventFilter(watched, event);
}
