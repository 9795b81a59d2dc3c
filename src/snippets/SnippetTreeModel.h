#pragma once

#include "SnippetLibraries.h"

#include <QAbstractItemModel>
#include <QSet>

#include <functional>
#include <vector>

// One tree over every library: each element of a file is a node named by its
// "name" attribute, in document order; the top-level elements of all files
// come one after the other. Changes go through here so that the tree and
// the XML documents never differ.
class TSnippetTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // The node's picture: library 0, folder closed 1, folder open 2,
    // snippet 3; -1 for an element of another kind.
    static constexpr int ImageRole = Qt::UserRole + 1;

    explicit TSnippetTreeModel(TSnippetLibraries &libraries, QObject *parent = nullptr);

    // After the libraries were (re)loaded.
    void reload();

    TXmlElement *elementOf(const QModelIndex &index) const;
    QModelIndex indexOf(const TXmlElement *element) const;
    SnippetKind kindOf(const QModelIndex &index) const { return TSnippetLibraries::kindOf(elementOf(index)); }

    // The folder picture follows the view's expanding and collapsing.
    void setExpanded(const QModelIndex &index, bool expanded);
    // Pictures by image index, given by the window.
    std::function<QVariant(int image)> picture;

    QModelIndex addSnippet(const QModelIndex &selected, const TSnippet &snippet);
    QModelIndex addFolder(const QModelIndex &selected);
    void updateSnippet(const QModelIndex &index, const TSnippet &snippet);
    // Removes the element with everything below it.
    void removeNode(const QModelIndex &index);
    // The library file is created at once; its node is returned.
    QModelIndex addLibrary(const QString &name, QString *error = nullptr);
    // The file is deleted at once.
    bool removeLibrary(const QModelIndex &index, QString *error = nullptr);
    // The rules of TSnippetLibraries::canMove; returns the moved node.
    bool canMove(const QModelIndex &dragged, const QModelIndex &target) const;
    QModelIndex moveNode(const QModelIndex &dragged, const QModelIndex &target);

    // A dragged node travels as a token of this model; only this model's
    // own drag gives the node back, and only while it is the latest one.
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    QModelIndex draggedNode(const QMimeData *data) const;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void collectTopLevel();
    int rowOf(const TXmlElement *element) const;
    // Detaches and inserts with the model told, for elements below the top level.
    QModelIndex insertElement(TXmlElement *parent, std::unique_ptr<TXmlElement> element, int row);

    TSnippetLibraries &m_libraries;
    std::vector<TXmlElement *> m_top; // the top-level elements of every file, in order
    QSet<const TXmlElement *> m_expanded;
    mutable TXmlElement *m_dragged = nullptr;
    mutable quint64 m_dragSerial = 0;
};
