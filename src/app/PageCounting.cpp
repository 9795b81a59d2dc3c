/*
 * Keeps the status bar's page panel for the active document. Text, selection, document and
 * page-setting changes only set RecountPending or CaretPagePending and ask for an idle moment.
 * IdleCheck then runs at most one TPageCountThread at a time, and finished brings its results back
 * on the user-interface thread. freshPageCount skips the thread for printing and counts at once.
 * Nothing is counted or shown unless setActive has turned counting on.
 */
#include "PageCounting.h"

#include "app/docking/DockableForm.h"
#include "DocumentSet.h"
#include "PrintCommands.h"
#include "StatusPanel.h"
#include "editor/PageLayout.h"
#include "editor/RichEditPro.h"
#include "print/PageCountThread.h"

#include <QTextDocument>
#include <QTimer>

TPageCounting::TPageCounting(TDocumentSet *documents, TPrintCommands *printing, TStatusPanel *panel, QObject *parent)
    : QObject(parent)
    , m_documents(documents)
    , m_printing(printing)
    , m_panel(panel)
{
    // Documents that exist now are watched here; later ones are hooked through documentCreated.
    for (TDockableForm *doc : documents->DocumentList())
        watch(doc);
    connect(documents, &TDocumentSet::documentCreated, this, &TPageCounting::watch);
    connect(documents, &TDocumentSet::activeDocumentChanged, this, [this] {
        RecountPending = true;
        CaretPagePending = true;
        emit idleWanted();
    });
    if (printing)
        connect(printing, &TPrintCommands::pageSettingsChanged, this, &TPageCounting::pageSettingsChanged);
    // Nothing is counted here; the first idle check starts the count.
    RecountPending = true;
}

TPageCounting::~TPageCounting()
{
    if (m_thread) {
        // The stop is asked for and then waited on, so the thread has ended before it is deleted.
        m_thread->requestStop();
        m_thread->wait();
        delete m_thread;
    }
}

void TPageCounting::watch(TDockableForm *document)
{
    RecountPending = true;
    // A guarded pointer: after the document is gone its lambdas see null and do nothing.
    QPointer<TDockableForm> doc(document);
    // Any change of the text, a file loaded into the window included.
    connect(document->Editor->document(), &QTextDocument::contentsChanged, this, [this, doc] {
        if (doc && doc == m_documents->ActiveDocument()) {
            RecountPending = true;
            // Restarts the quiet-period clock that IdleCheck measures against.
            m_lastChange.start();
            emit idleWanted();
        }
    });
    connect(document->Editor, &TRichEditPro::selectionChanged, this, [this, doc] {
        if (doc && doc == m_documents->ActiveDocument()) {
            CaretPagePending = true;
            emit idleWanted();
        }
    });
}

void TPageCounting::setActive(bool active)
{
    // With no printer at all, counting stays off whatever is asked.
    m_active = active && TPrintCommands::PrintersPresent();
    if (m_active) {
        RecountPending = true;
    } else {
        if (m_thread)
            m_thread->requestStop();
        m_panel->setPanelText(QString());
    }
}

void TPageCounting::pageSettingsChanged()
{
    RecountPending = true;
    emit idleWanted();
}

int TPageCounting::freshPageCount()
{
    if (!m_active)
        return 0;
    TDockableForm *doc = m_documents->ActiveDocument();
    // A running recount is stale too, since its result has not arrived; it is stopped, and
    // finished later drops its result because a stop was requested.
    if (doc && (RecountPending || (m_thread && m_thread->Recount))) {
        if (m_thread)
            m_thread->requestStop();
        RecountPending = false;
        CaretPagePending = false;
        const TPageGeometry g = m_printing->pageGeometry();
        doc->PageStarts = CountPages(TPageLayout::copyOf(*doc->Editor->document()), g.textSizeTwips(), g.dpiY, nullptr);
        m_pageCount = int(doc->PageStarts.size());
        m_currentPage = PageOfPosition(doc->Editor->selStart(), doc->PageStarts);
        show(doc);
    }
    return m_pageCount;
}

void TPageCounting::show(TDockableForm *doc)
{
    // Results for a document that is no longer active are not shown.
    if (m_active && doc == m_documents->ActiveDocument()) {
        m_panel->setPanelText(QStringLiteral("Page %1 of %2").arg(m_currentPage).arg(m_pageCount));
        emit reported(m_currentPage, m_pageCount);
    }
}

void TPageCounting::IdleCheck()
{
    if (!m_active || (!RecountPending && !CaretPagePending))
        return;
    if (m_thread) {
        // A stale count is dropped; the next idle moment after it has
        // ended starts afresh. A caret move alone waits for it.
        if (RecountPending)
            m_thread->requestStop();
        return;
    }
    TDockableForm *doc = m_documents->ActiveDocument();
    if (!doc)
        return;
    // Example: a change 150 ms ago waits 400 - 150 + 1 = 251 ms, the extra millisecond making sure
    // the quiet time has passed when the timer fires. Only one such timer is queued at once.
    if (RecountPending && m_lastChange.isValid() && m_lastChange.elapsed() < QuietMilliseconds) {
        if (!m_quietCheckQueued) {
            m_quietCheckQueued = true;
            QTimer::singleShot(int(QuietMilliseconds - m_lastChange.elapsed()) + 1, this, [this] {
                m_quietCheckQueued = false;
                IdleCheck();
            });
        }
        return;
    }
    const bool recount = RecountPending;
    const bool current = CaretPagePending;
    // Cleared before the thread starts, so changes made during the count set them again and cause
    // another pass.
    RecountPending = CaretPagePending = false;
    const TPageGeometry g = m_printing->pageGeometry();
    std::unique_ptr<QTextDocument> copy;
    // A caret-only lookup copies no text; the thread gets a null copy.
    if (recount)
        copy = TPageLayout::copyOf(*doc->Editor->document());
    m_thread = new TPageCountThread(doc, std::move(copy), g.textSizeTwips(), g.dpiY, recount, current);
    TPageCountThread *thread = m_thread;
    // Queued, so finished runs on this object's thread after the worker has ended.
    connect(thread, &QThread::finished, this, [this, thread] { finished(thread); }, Qt::QueuedConnection);
    thread->start(QThread::LowPriority);
}

void TPageCounting::finished(TPageCountThread *thread)
{
    if (thread != m_thread)
        return;
    m_thread = nullptr;
    auto *doc = qobject_cast<TDockableForm *>(thread->Document.data());
    // A count asked to stop after it had ended is as stale as one it ended.
    if (thread->Report && !thread->stopRequested() && doc) {
        if (thread->Recount)
            doc->PageStarts = thread->PageStarts;
        if (thread->UpdateCurrent) {
            m_currentPage = PageOfPosition(doc->Editor->selStart(), doc->PageStarts);
            // For a caret move alone the count is the number of page starts kept from the last
            // count.
            m_pageCount = thread->Recount ? thread->PageCount : int(doc->PageStarts.size());
        }
        show(doc);
    }
    thread->deleteLater();
    // Flags set while the thread ran ask for another idle pass.
    if (RecountPending || CaretPagePending)
        emit idleWanted();
}
