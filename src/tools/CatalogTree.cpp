#include "CatalogTree.h"

#include "catalogs/CatalogTreeModel.h"

#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QMouseEvent>

TCatalogTree::TCatalogTree(TCatalogTreeModel *model, QWidget *parent)
    : QTreeView(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("tvCatalog"));
    setModel(model);
    setHeaderHidden(true);
    // A folder of a hundred thousand files lays out in one pass.
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

void TCatalogTree::keyPressEvent(QKeyEvent *event)
{
    if (!isEditingCaption()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit activateRequested();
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

void TCatalogTree::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        const QModelIndex under = indexAt(event->position().toPoint());
        if (under.isValid() && (under.flags() & Qt::ItemIsSelectable))
            setCurrentIndex(under);
    }
    QTreeView::mousePressEvent(event);
}

bool TCatalogTree::acceptable(const QDropEvent *event) const
{
    const QModelIndex dragged = m_model->draggedNode(event->mimeData());
    const QModelIndex target = indexAt(event->position().toPoint());
    return dragged.isValid() && m_model->canMove(dragged, target);
}

void TCatalogTree::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_model->draggedNode(event->mimeData()).isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TCatalogTree::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeView::dragMoveEvent(event);
    if (acceptable(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TCatalogTree::dropEvent(QDropEvent *event)
{
    if (!acceptable(event)) {
        event->ignore();
        return;
    }
    const QModelIndex dragged = m_model->draggedNode(event->mimeData());
    const QModelIndex target = indexAt(event->position().toPoint());
    const QModelIndex placed = m_model->moveNode(dragged, target);
    // The model moved it already: the view must not remove the source.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setState(QAbstractItemView::NoState);
    if (placed.isValid()) {
        expand(placed.parent());
        setCurrentIndex(placed);
        emit moved(placed);
    }
}
