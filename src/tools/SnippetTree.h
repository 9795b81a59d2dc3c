#pragma once

#include <QTreeView>

class TSnippetTreeModel;

// The snippets tree: nodes move by dragging them inside it, a right press
// selects the node under the pointer first, and the keys of the window
// (Enter, Escape, Delete) come out as signals.
class TSnippetTree : public QTreeView
{
    Q_OBJECT
public:
    explicit TSnippetTree(TSnippetTreeModel *model, QWidget *parent = nullptr);

    bool isEditingCaption() const { return state() == QAbstractItemView::EditingState; }

signals:
    void insertRequested();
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

    TSnippetTreeModel *m_model;
};
