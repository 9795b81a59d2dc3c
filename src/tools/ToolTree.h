#pragma once

#include <QTreeView>

#include <functional>

class QMenu;
class QMimeData;

// What the tool windows' trees share: a node moves by dragging it inside the
// tree, a right press selects the node under the pointer first, and the
// window's keys (Enter, Escape, Delete) come out as signals while no caption
// is being edited. The model says what a drag carries and where it may go.
class TToolTree : public QTreeView
{
    Q_OBJECT
public:
    bool isEditingCaption() const { return state() == QAbstractItemView::EditingState; }
    // The menu a right click opens, after `beforeShowing` has set its
    // commands for the node the click selected.
    void setContextMenu(QMenu *menu, std::function<void()> beforeShowing);

signals:
    // Enter: what a double click does.
    void activateRequested();
    void closeRequested();
    void deleteRequested();
    // A node was dropped; its new place.
    void moved(const QModelIndex &node);

protected:
    explicit TToolTree(QWidget *parent = nullptr);

    // The node a drag of this tree carries (none for anything else), whether
    // it may go onto the target, and the move itself (its new place).
    virtual QModelIndex draggedNode(const QMimeData *data) const = 0;
    virtual bool canMove(const QModelIndex &dragged, const QModelIndex &target) const = 0;
    virtual QModelIndex moveNode(const QModelIndex &dragged, const QModelIndex &target) = 0;

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool acceptable(const QDropEvent *event) const;
};

// A tool tree over a model that keeps the moving rules (draggedNode,
// canMove, moveNode).
template <class Model>
class TModelTree : public TToolTree
{
public:
    explicit TModelTree(Model *model, QWidget *parent = nullptr)
        : TToolTree(parent)
        , m_model(model)
    {
        setModel(model);
    }

protected:
    QModelIndex draggedNode(const QMimeData *data) const override { return m_model->draggedNode(data); }
    bool canMove(const QModelIndex &dragged, const QModelIndex &target) const override
    {
        return m_model->canMove(dragged, target);
    }
    QModelIndex moveNode(const QModelIndex &dragged, const QModelIndex &target) override
    {
        return m_model->moveNode(dragged, target);
    }

private:
    Model *m_model;
};
