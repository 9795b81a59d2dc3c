/*
 * Keeps the open documents in creation order, tracks the active one, and drives a dock manager
 * that places them in the page control, in hosts or in floating windows. Activation reaches
 * setActive from tab changes, focus changes, the dock manager's placements and explicit commands.
 * setActive signals only a real change. Closing asks through the askSave and save callbacks,
 * resets the last document instead of removing it, and activates a neighbour. Layout commands and
 * closes queue one deferred idle pass, which closes emptied hosts and refills an empty tab strip
 * with an untitled document.
 */
#include "DocumentSet.h"

#include "app/docking/ConjoinDockHost.h"
#include "app/docking/DockManager.h"
#include "app/docking/DockZones.h"
#include "app/docking/DockableForm.h"
#include "app/docking/PageControl.h"
#include "editor/RichEditPro.h"

#include <QActionGroup>
#include <QApplication>
#include <QTimer>
#include <QMenu>
#include <QTabWidget>
#include <QTextDocument>

namespace {
// fillWindowMenu keeps this many leading menu entries; if the fixed part of the Window menu
// changes size, this must change with it, or fixed items get deleted or stale document items
// remain.
constexpr int kFixedWindowEntries = 8; // Cascade .. Previous and two separators

// Widens each pointer to the base type the dock manager takes, keeping the list's order.
QList<TCustomDockableForm *> asWindows(const QList<TDockableForm *> &documents)
{
    return {documents.begin(), documents.end()};
}
} // namespace

TDocumentSet::TDocumentSet(TPageControl *pages, QObject *parent)
    : QObject(parent)
    , m_pages(pages)
    , m_dock(new TDockManager(pages, this))
{
    // When the last tab goes the index is -1, widget() returns null, and pageSelected then matches
    // neither cast and does nothing.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) { pageSelected(m_pages->widget(index)); });
    // Documents the dock manager closes go through Close so the save question applies; the result
    // tells the manager whether the client really closed.
    m_dock->closeClient = [this](TCustomDockableForm *client) {
        auto *doc = qobject_cast<TDockableForm *>(client);
        return doc ? Close(doc) : client->close();
    };
    connect(m_dock, &TDockManager::idleWorkQueued, this, &TDocumentSet::scheduleIdle);
    connect(m_dock, &TDockManager::placed, this, [this](TCustomDockableForm *window) {
        auto *doc = qobject_cast<TDockableForm *>(window);
        // While Tabbed is moving every document, placements activate nothing; Tabbed activates the
        // last one itself afterwards.
        if (doc && m_documents.contains(doc) && !m_dock->Arranging) {
            setActive(doc);
            doc->Editor->setFocus();
        }
        scheduleIdle();
    });
    // A floating document becomes active when its editor takes the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Stops at the first enclosing document even if it is no longer in the list, so an outer
        // document is not activated by mistake.
        for (QWidget *w = now; w; w = w->parentWidget()) {
            if (auto *doc = qobject_cast<TDockableForm *>(w)) {
                if (m_documents.contains(doc))
                    setActive(doc);
                return;
            }
        }
    });
}

void TDocumentSet::pageSelected(QWidget *page)
{
    if (m_dock->Arranging)
        return;
    if (auto *doc = qobject_cast<TDockableForm *>(page)) {
        setActive(doc);
    } else if (auto *host = qobject_cast<TConjoinDockHost *>(page)) {
        // A host's page activates its first client; an empty host changes nothing.
        const auto clients = host->clients();
        if (!clients.isEmpty())
            if (auto *doc = qobject_cast<TDockableForm *>(clients.first()))
                setActive(doc);
    }
}

bool TDocumentSet::isFloating(TDockableForm *doc) const
{
    // Docked documents are child widgets, so only a floating one is its own window; null counts as
    // not floating.
    return doc && doc->isWindow();
}

void TDocumentSet::Float(TDockableForm *doc, const QRect &geometry)
{
    if (!doc || !m_documents.contains(doc) || isFloating(doc))
        return;
    m_dock->floatAt(doc, geometry);
}

void TDocumentSet::Tabbed()
{
    // The flag silences the placed handler and pageSelected while each document is docked, so
    // activation does not jump through every document.
    m_dock->Arranging = true;
    for (TDockableForm *doc : std::as_const(m_documents))
        if (TDockManager::stripOf(doc) != m_pages)
            m_dock->dockIntoStrip(doc, m_pages);
    m_dock->Arranging = false;
    if (!m_documents.isEmpty()) {
        TDockableForm *last = m_documents.last();
        m_pages->setCurrentWidget(last);
        setActive(last);
        last->Editor->setFocus();
    }
    scheduleIdle();
}

void TDocumentSet::TileHorizontal()
{
    m_dock->tile(asWindows(m_documents), Qt::Vertical);
    scheduleIdle();
}

void TDocumentSet::TileVertical()
{
    m_dock->tile(asWindows(m_documents), Qt::Horizontal);
    scheduleIdle();
}

void TDocumentSet::Cascade()
{
    m_dock->cascade(asWindows(m_documents));
    scheduleIdle();
}

void TDocumentSet::scheduleIdle()
{
    // Many requests in one pass of the event loop collapse into a single idleUpdate; the
    // zero-delay timer runs it after the current closes and docking have finished.
    if (m_idlePending)
        return;
    m_idlePending = true;
    QTimer::singleShot(0, this, &TDocumentSet::idleUpdate);
}

void TDocumentSet::idleUpdate()
{
    // The flag is cleared first, so anything below that queues idle work again gets a fresh pass.
    m_idlePending = false;
    m_dock->closePendingHosts();
    // Only a tab strip left without pages, for example after every document was floated out, gets
    // a new untitled document.
    if (m_pages->count() > 0)
        return;
    TDockableForm *previous = m_active;
    // NewTab makes the new document active, so the previously active one is activated again to
    // keep the user where they were.
    NewTab(TDockableForm::untitledName());
    if (previous && m_documents.contains(previous))
        ActivateDocument(int(m_documents.indexOf(previous)));
}

void TDocumentSet::setActive(TDockableForm *document)
{
    if (m_active == document)
        return;
    m_active = document;
    emit activeDocumentChanged(document);
}

TDockableForm *TDocumentSet::NewTab(const QString &name)
{
    auto *doc = new TDockableForm;
    doc->SetPath(name);
    // emptied comes before the document is listed, docked and shown, so listeners can prepare it
    // from settings and templates first.
    emit emptied(doc);
    m_documents.append(doc);
    connect(doc, &TDockableForm::closeRequested, this, [this, doc] { Close(doc); });
    m_dock->manage(doc);
    emit documentCreated(doc);
    // Renaming the active document re-signals it, so captions that show its path refresh.
    connect(doc, &TCustomDockableForm::pathChanged, this, [this, doc] {
        if (doc == m_active)
            emit activeDocumentChanged(doc);
    });
    const int index = m_pages->addTab(doc, doc->ShortName());
    m_pages->setCurrentIndex(index);
    m_dock->updateLabel(doc);
    connect(doc, &TDockableForm::modifiedChanged, this, [this, doc] { m_dock->updateLabel(doc); });
    setActive(doc);
    doc->Editor->setFocus();
    return doc;
}

void TDocumentSet::ActivateDocument(int index)
{
    // Anything out of range, including -1 from indexOf on a document not in the list, is ignored.
    if (index < 0 || index >= m_documents.size())
        return;
    TDockableForm *doc = m_documents[index];
    // Bring forward every page on the way: a host's page, then the document's.
    for (QWidget *w = doc; w && !w->isWindow(); w = w->parentWidget())
        if (QTabWidget *strip = TDockManager::stripOf(w))
            strip->setCurrentWidget(w);
    // A document in a different top-level window, such as a floating one, gets that window
    // restored if minimized, raised and activated.
    if (QWidget *top = doc->window(); top != m_pages->window()) {
        if (top->isMinimized())
            top->showNormal();
        top->raise();
        top->activateWindow();
    }
    setActive(doc);
    doc->Editor->setFocus();
}

void TDocumentSet::Next()
{
    // With no active document, indexOf gives -1; Next passes it on unchanged, while Previous
    // treats it as 0.
    ActivateDocument(dock::nextIndex(int(m_documents.indexOf(m_active)), int(m_documents.size())));
}

void TDocumentSet::Previous()
{
    const int i = int(m_documents.indexOf(m_active));
    ActivateDocument(dock::previousIndex(i < 0 ? 0 : i, int(m_documents.size())));
}

void TDocumentSet::resetToUntitled(TDockableForm *doc)
{
    doc->SetPath(TDockableForm::untitledName());
    doc->Editor->setText(QString());
    doc->Editor->emptyUndoBuffer();
    // The order matters: text and undo are cleared before emptied, so what listeners insert
    // becomes the new start; modified is cleared afterwards, so that insertion does not count as a
    // change.
    emit emptied(doc);
    doc->Editor->document()->setModified(false);
    emit activeDocumentChanged(doc);
}

bool TDocumentSet::Close(TDockableForm *doc)
{
    // A null or unknown document counts as closed, so CloseAll carries on past it.
    if (!doc || !m_documents.contains(doc))
        return true;
    if (doc->Editor->document()->isModified()) {
        // The document is shown first, so the user sees which one the question is about.
        ActivateDocument(int(m_documents.indexOf(doc)));
        // Without askSave the answer is Cancel, and with Yes but no save callback the close also
        // fails, so a modified document never closes unasked.
        const Answer answer = askSave ? askSave(doc) : Answer::Cancel;
        if (answer == Answer::Cancel)
            return false;
        if (answer == Answer::Yes && (!save || !save(doc)))
            return false;
    }
    emit aboutToClose(doc);
    // The last document is reset, not removed, so Close never leaves the set empty.
    if (m_documents.size() == 1) {
        resetToUntitled(doc);
        return true;
    }
    // Next comes the nearest document of the same host or strip (from its
    // last window backwards), else the last one opened.
    TDockableForm *next = nullptr;
    // The reverse walk takes the last eligible window: with [A, doc, B] it picks B; with only
    // [doc] next stays null, and the last document in the list is activated instead.
    const QList<TCustomDockableForm *> beside = TDockManager::clientsBeside(doc);
    for (auto it = beside.crbegin(); it != beside.crend() && !next; ++it) {
        auto *other = qobject_cast<TDockableForm *>(*it);
        if (other && other != doc && m_documents.contains(other))
            next = other;
    }
    m_documents.removeOne(doc);
    doc->Tag = -1;
    m_dock->undock(doc);
    // Cleared before activating the successor, so setActive sees a change and signals it, and
    // m_active never points at a document awaiting deletion.
    if (m_active == doc)
        m_active = nullptr;
    // The deletion is deferred because Close may be running inside the document's own
    // closeRequested signal.
    doc->deleteLater();
    // The index is looked up after removal, since the later indexes have shifted down by one.
    ActivateDocument(next ? int(m_documents.indexOf(next)) : int(m_documents.size()) - 1);
    scheduleIdle();
    return true;
}

bool TDocumentSet::CloseAll()
{
    // Iterates a copy because Close removes from the list; it stops at the first refusal, and
    // documents already closed stay closed.
    const QList<TDockableForm *> copy = m_documents;
    for (TDockableForm *doc : copy) {
        if (!Close(doc))
            return false;
    }
    return true;
}

void TDocumentSet::fillWindowMenu(QMenu *menu)
{
    const QList<QAction *> actions = menu->actions();
    // Deleting the old document actions also deletes their action group, which was parented to the
    // first of them.
    for (int i = kFixedWindowEntries; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        delete actions[i];
    }
    // The group goes with its actions: it is parented to the first of them.
    QActionGroup *group = nullptr;
    for (int i = 0; i < m_documents.size(); ++i) {
        TDockableForm *doc = m_documents[i];
        QAction *action = menu->addAction(doc->ShortName());
        action->setStatusTip(QStringLiteral("Activate this document: ") + doc->Path());
        action->setCheckable(true);
        action->setChecked(doc == m_active);
        // The action group is exclusive by default, so only the active document's entry shows
        // checked.
        if (!group)
            group = new QActionGroup(action);
        group->addAction(action);
        // The index is fixed when the menu is built; ActivateDocument ignores an index that no
        // longer fits the list.
        connect(action, &QAction::triggered, this, [this, i] { ActivateDocument(i); });
    }
}
