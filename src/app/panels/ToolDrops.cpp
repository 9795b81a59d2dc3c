/*
 * Keeps one drop watcher per document set, a child of that set, which filters drag and drop events
 * on each document editor's viewport. Tool windows add Sources. The first source that accepts the
 * dragged data takes the drag, and on drop the target document is activated and the source inserts
 * the item. Data that no source accepts reaches the editor untouched.
 */
#include "ToolDrops.h"

#include "app/DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "editor/RichEditPro.h"

#include <QDropEvent>

TToolDrops *TToolDrops::of(TDocumentSet *documents)
{
    // Only direct children are searched, so a watcher made for another object below the set is not
    // taken for this one.
    if (auto *existing = documents->findChild<TToolDrops *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new TToolDrops(documents);
}

TToolDrops::TToolDrops(TDocumentSet *documents)
    : QObject(documents)
    , m_documents(documents)
{
    for (TDockableForm *doc : documents->DocumentList())
        watch(doc);
    connect(documents, &TDocumentSet::documentCreated, this, &TToolDrops::watch);
}

void TToolDrops::addSource(Source source)
{
    m_sources << std::move(source);
}

void TToolDrops::watch(TDockableForm *document)
{
    QWidget *viewport = document->Editor->viewport();
    // The filter sees only the viewport, so the document it belongs to is kept on it as a
    // property.
    viewport->setProperty("toolDropsDocument", QVariant::fromValue<QObject *>(document));
    viewport->installEventFilter(this);
}

const TToolDrops::Source *TToolDrops::sourceFor(const QMimeData *data) const
{
    // Sources are tried in the order they were added; one without an accepts function is skipped.
    for (const Source &source : m_sources)
        if (source.accepts && source.accepts(data))
            return &source;
    return nullptr;
}

bool TToolDrops::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto *drop = static_cast<QDropEvent *>(event);
    const Source *source = sourceFor(drop->mimeData());
    if (!source)
        return QObject::eventFilter(watched, event);
    auto *document = qobject_cast<TDockableForm *>(watched->property("toolDropsDocument").value<QObject *>());
    // A viewport whose document is no longer in the set is left alone.
    if (!document || !m_documents->DocumentList().contains(document))
        return QObject::eventFilter(watched, event);
    if (type == QEvent::Drop)
        dropInto(document, drop, *source);
    else
        drop->acceptProposedAction();
    // The event is consumed, so the editor neither shows its own drop handling nor inserts the
    // data as text.
    return true;
}

void TToolDrops::dropInto(TDockableForm *document, QDropEvent *event, const Source &source)
{
    // A copy: the item stays where it came from.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // indexOf cannot give -1 here, because eventFilter calls this only for documents still in the
    // list.
    m_documents->ActivateDocument(int(m_documents->DocumentList().indexOf(document)));
    // The item goes in exactly as the tool's own Insert puts it: at the
    // document's caret, around its selection, wherever it was let go.
    source.drop(event->mimeData());
}
