/*
 * Gives the tool windows' trees their shared behaviour. The constructor sets up a tree with no
 * editing, single selection, and internal drag and drop that moves by default. Enter, Escape and
 * Delete become signals unless a caption is being edited. A right press makes the node under the
 * pointer current before the context menu opens. The drag handlers ask the subclass's draggedNode
 * and canMove, and a drop calls moveNode and then reports the new place through `moved`.
 */
#include "ToolTree.h"

#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

TToolTree::TToolTree(QWidget *parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Move is the action the drag starts with, but dropEvent reports Copy at the end, so the view
    // never removes the source rows that moveNode has already moved.
    setDefaultDropAction(Qt::MoveAction);
}

void TToolTree::setContextMenu(QMenu *menu, std::function<void()> beforeShowing)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The connection's context is the menu, so the handler is dropped when the menu is destroyed.
    // For a scroll area, `at` comes in viewport coordinates, which is why it is mapped through
    // viewport().
    connect(this, &QWidget::customContextMenuRequested, menu, [this, menu, beforeShowing](const QPoint &at) {
        if (beforeShowing)
            beforeShowing();
        menu->popup(viewport()->mapToGlobal(at));
    });
}

void TToolTree::keyPressEvent(QKeyEvent *event)
{
    // While a caption is being edited, these keys fall through to the base class, so Enter and
    // Escape reach the editor instead of the window.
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

void TToolTree::mousePressEvent(QMouseEvent *event)
{
    // Setting the current index before the base press means beforeShowing later sees the node that
    // was right-clicked. Empty space and unselectable nodes leave the current node as it was.
    if (event->button() == Qt::RightButton) {
        const QModelIndex under = indexAt(event->position().toPoint());
        if (under.isValid() && (under.flags() & Qt::ItemIsSelectable))
            setCurrentIndex(under);
    }
    QTreeView::mousePressEvent(event);
}

bool TToolTree::acceptable(const QDropEvent *event) const
{
    // Only a node of this tree, onto another node not inside it.
    const QModelIndex dragged = draggedNode(event->mimeData());
    // An invalid target (a drop on empty space) is still passed on, and canMove decides what it
    // means.
    const QModelIndex target = indexAt(event->position().toPoint());
    return dragged.isValid() && canMove(dragged, target);
}

void TToolTree::dragEnterEvent(QDragEnterEvent *event)
{
    // Enter accepts any drag that carries a node of this tree, wherever it is. dragMoveEvent then
    // checks each position.
    if (draggedNode(event->mimeData()).isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TToolTree::dragMoveEvent(QDragMoveEvent *event)
{
    // The base handler runs first so it updates the drop indicator, and then its accept or ignore
    // is replaced by this tree's own decision.
    QTreeView::dragMoveEvent(event);
    if (acceptable(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TToolTree::dropEvent(QDropEvent *event)
{
    if (!acceptable(event)) {
        event->ignore();
        return;
    }
    const QModelIndex dragged = draggedNode(event->mimeData());
    const QModelIndex target = indexAt(event->position().toPoint());
    const QModelIndex placed = moveNode(dragged, target);
    // The model moved it already: the view must not remove the source.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // QTreeView::dropEvent is not called, so the view's drag state is set back to NoState here.
    setState(QAbstractItemView::NoState);
    if (placed.isValid()) {
        // The parent is expanded so the node stays visible when it lands inside a collapsed node.
        expand(placed.parent());
        setCurrentIndex(placed);
        emit moved(placed);
    }
}
