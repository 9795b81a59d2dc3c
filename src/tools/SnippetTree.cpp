#include "SnippetTree.h"

#include "snippets/SnippetTreeModel.h"

#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QMouseEvent>

TSnippetTree::TSnippetTree(TSnippetTreeModel *model, QWidget *parent)
    : QTreeView(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("tvSnippets"));
    setModel(model);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setExpandsOnDoubleClick(false);
}

void TSnippetTree::keyPressEvent(QKeyEvent *event)
{
    if (!isEditingCaption()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit insertRequested();
            return;
        case Qt::Key_Escape:
            emit closeRequested();
            return;
        case Qt::Key_Delete:
            emit deleteRequested();
            return;
        default:
            break;
        }
    }
    QTreeView::keyPressEvent(event);
}

void TSnippetTree::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        const QModelIndex under = indexAt(event->position().toPoint());
        if (under.isValid())
            setCurrentIndex(under);
    }
    QTreeView::mousePressEvent(event);
}

bool TSnippetTree::acceptable(const QDropEvent *event) const
{
    // Only a node of this tree, onto another node not inside it.
    const QModelIndex dragged = m_model->draggedNode(event->mimeData());
    const QModelIndex target = indexAt(event->position().toPoint());
    return dragged.isValid() && m_model->canMove(dragged, target);
}

void TSnippetTree::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_model->draggedNode(event->mimeData()).isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSnippetTree::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeView::dragMoveEvent(event);
    if (acceptable(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSnippetTree::dropEvent(QDropEvent *event)
{
    if (!acceptable(event)) {
        event->ignore();
        return;
    }
    const QModelIndex dragged = m_model->draggedNode(event->mimeData());
    const QModelIndex target = indexAt(event->position().toPoint());
    const QModelIndex placed = m_model->moveNode(dragged, target);
    // The view must not remove the source itself: the model already moved it.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setState(QAbstractItemView::NoState);
    if (placed.isValid()) {
        expand(placed.parent());
        setCurrentIndex(placed);
        emit moved(placed);
    }
}
