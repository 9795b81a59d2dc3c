#include "ToolDrops.h"

#include "app/DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "editor/RichEditPro.h"

#include <QDropEvent>

TToolDrops *TToolDrops::of(TDocumentSet *documents)
{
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
    viewport->setProperty("toolDropsDocument", QVariant::fromValue<QObject *>(document));
    viewport->installEventFilter(this);
}

const TToolDrops::Source *TToolDrops::sourceFor(const QMimeData *data) const
{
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
    if (!document || !m_documents->DocumentList().contains(document))
        return QObject::eventFilter(watched, event);
    if (type == QEvent::Drop)
        dropInto(document, drop, *source);
    else
        drop->acceptProposedAction();
    return true;
}

void TToolDrops::dropInto(TDockableForm *document, QDropEvent *event, const Source &source)
{
    // A copy: the item stays where it came from.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_documents->ActivateDocument(int(m_documents->DocumentList().indexOf(document)));
    TRichEditPro *editor = document->Editor;
    // Let go inside the selection, the item goes around it as Insert would
    // put it; anywhere else the caret moves there first.
    const int at = editor->charFromPos(event->position().toPoint() + editor->viewport()->pos());
    const int start = editor->selStart();
    const int length = editor->selLength();
    if (length == 0 || at < start || at > start + length)
        editor->setSelection(at, 0);
    source.drop(event->mimeData());
}
