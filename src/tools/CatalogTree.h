#pragma once

#include <QTreeView>

class TCatalogTreeModel;

// The catalog tree: nodes move by dragging them inside it, a right press
// selects the node under the pointer first, and the window's keys (Enter,
// Escape, Delete) come out as signals.
class TCatalogTree : public QTreeView
{
    Q_OBJECT
public:
    explicit TCatalogTree(TCatalogTreeModel *model, QWidget *parent = nullptr);

    bool isEditingCaption() const { return state() == QAbstractItemView::EditingState; }

signals:
    void activateRequested();
    void closeRequested();
    void deleteRequested();
    // A node was dropped; its new place.
    void moved(const QModelIndex &node);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool acceptable(const QDropEvent *event) const;

    TCatalogTreeModel *m_model;
};
