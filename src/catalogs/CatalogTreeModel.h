#pragma once

#include "Catalog.h"
#include "CatalogCommands.h"
#include "FolderListing.h"
#include "ShellLink.h"

#include <QAbstractItemModel>
#include <QList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QThread;

// One node of the catalog tree: a catalog folder or link (its element), a
// browsed entry (its path, mask and action), or the empty child that makes
// a non-empty folder expandable until it is read.
struct TCatalogNode
{
    CatalogNodeKind kind = CatalogNodeKind::Other;
    bool marker = false;
    TXmlElement *element = nullptr; // folders, links and other elements
    TShellLink shell;               // links and browsed entries
    QString caption;                // browsed entries
    bool folder = false;            // browsed entries: the path is a folder
    bool expanded = false;
    TCatalogNode *parent = nullptr;
    mutable int rowHint = 0; // where it was last found among its parent's children
    std::vector<std::unique_ptr<TCatalogNode>> children;
};

// The tree of the catalog shown: its folders and links in document order,
// and below a linked folder what it holds, read only when it is expanded,
// off the user-interface thread, and handed in in pieces so that the window
// keeps answering while a large folder comes in. Every change of the catalog
// goes through here so that the tree and the XML document never differ.
class TCatalogTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // Rows handed in per turn of the event loop while a folder comes in.
    static constexpr int kRowsPerPiece = 2000;

    explicit TCatalogTreeModel(QObject *parent = nullptr);
    ~TCatalogTreeModel() override;

    // Shows the catalog (none: an empty tree). The model does not own it.
    void setCatalog(TCatalog *catalog);
    TCatalog *catalog() const { return m_catalog; }

    TCatalogNode *nodeOf(const QModelIndex &index) const;
    CatalogNodeKind kindOf(const QModelIndex &index) const;
    TXmlElement *elementOf(const QModelIndex &index) const;
    // The path, mask and action of a link or browsed entry.
    TShellLink shellLinkOf(const QModelIndex &index) const;
    QModelIndex indexOfNode(const TCatalogNode *node) const;
    // True while a folder below the node is being read.
    bool isReading(const QModelIndex &index) const;
    bool isReadingAny() const { return !m_reads.empty(); }

    // Pictures: a catalog folder (closed or open), a path (file or folder,
    // its open picture while expanded). Given by the window.
    std::function<QVariant(const TCatalogNode &node)> picture;

    // Follows the view: a link or browsed entry that is a folder is read when
    // it is expanded and forgets its children when it is collapsed; a
    // catalog folder only switches its picture.
    void setExpanded(const QModelIndex &index, bool expanded);

    QModelIndex addFolder(const QModelIndex &selected);
    QModelIndex addLink(const QModelIndex &selected, const TCatalogLink &link);
    // The element's attributes written again; the node's children dropped
    // and its caption, picture and marker renewed.
    void updateLink(const QModelIndex &index, const TCatalogLink &link);
    // A catalog folder or link with everything below it.
    void removeNode(const QModelIndex &index);

    // Moving by drag and drop: the dragged node is not the target and the
    // target is a catalog folder or link not inside the dragged node.
    bool canMove(const QModelIndex &dragged, const QModelIndex &target) const;
    // A catalog node moves; a browsed entry becomes a new link. Returns the
    // node in its new place.
    QModelIndex moveNode(const QModelIndex &dragged, const QModelIndex &target);

    // A dragged node travels as a token of this model; only the latest drag
    // of this model gives its node back.
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    QModelIndex draggedNode(const QMimeData *data) const;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // A folder's entries are all in the tree.
    void folderRead(const QModelIndex &node);

private:
    struct Read
    {
        TCatalogNode *node;
        std::shared_ptr<std::atomic_bool> cancel;
        QThread *thread;
        std::shared_ptr<std::vector<TFolderEntry>> entries;
        size_t next = 0;
    };

    std::unique_ptr<TCatalogNode> nodeFor(TXmlElement *element, TCatalogNode *parent) const;
    std::unique_ptr<TCatalogNode> browsedNode(const TFolderEntry &entry, const TCatalogNode *under) const;
    void addMarker(TCatalogNode *node) const;
    void dropChildren(TCatalogNode *node);
    void startRead(TCatalogNode *node);
    void cancelReadsWithin(const TCatalogNode *node);
    void cancelAll();
    void arrived(TCatalogNode *node, std::shared_ptr<std::vector<TFolderEntry>> entries);
    void handInPiece(TCatalogNode *node);
    QModelIndex insertNode(TCatalogNode *parent, std::unique_ptr<TCatalogNode> node, int row);
    std::unique_ptr<TCatalogNode> takeNode(TCatalogNode *node);

    TCatalog *m_catalog = nullptr;
    TCatalogNode m_root;
    std::vector<Read> m_reads;
    QList<QThread *> m_threads; // every worker still running, waited for at the end
    mutable const TCatalogNode *m_dragged = nullptr;
    mutable quint64 m_dragSerial = 0;
};
