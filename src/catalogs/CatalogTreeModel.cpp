/*
 * Presents a catalog's XML tree as a one-column Qt item model. Each node owns its children through
 * unique_ptr and is addressed by the raw pointer stored in its model index, with rowHint caching
 * its row. A link or browsed folder with entries starts with a marker child. Expanding it starts a
 * background listing thread whose result reaches the model in pieces on later turns of the event
 * loop; collapsing cancels the read and puts the marker back. Edits change the XML element and the
 * node in the same call, and a drag carries this model's address and a counter so that only its
 * latest drag is accepted.
 */
#include "CatalogTreeModel.h"

#include <QFileInfo>
#include <QMimeData>
#include <QThread>
#include <QTimer>

namespace {

const QString kNodeMime = QStringLiteral("application/x-quillora-catalog-node");

// Walks up the parent links; a node counts as within itself.
bool isWithin(const TCatalogNode *node, const TCatalogNode *ancestor)
{
    for (; node; node = node->parent)
        if (node == ancestor)
            return true;
    return false;
}

bool isPathNode(const TCatalogNode *node)
{
    return node && (node->kind == CatalogNodeKind::Link || node->kind == CatalogNodeKind::Browsed);
}

} // namespace

TCatalogTreeModel::TCatalogTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    m_root.kind = CatalogNodeKind::None;
}

TCatalogTreeModel::~TCatalogTreeModel()
{
    cancelAll();
    // The workers stop at their next item; none may outlive what it reports to.
    for (QThread *thread : std::as_const(m_threads)) {
        // wait() blocks until the listing sees its cancel flag and returns, so no finished handler
        // runs on a freed model.
        thread->wait();
        delete thread;
    }
}

void TCatalogTreeModel::setCatalog(TCatalog *catalog)
{
    beginResetModel();
    cancelAll();
    // m_dragged points into nodes that are freed just below.
    m_dragged = nullptr;
    m_root.children.clear();
    m_catalog = catalog;
    if (catalog) {
        TXmlElement &root = catalog->root();
        for (int i = 0; i < root.childCount(); ++i)
            m_root.children.push_back(nodeFor(root.child(i), &m_root));
    }
    endResetModel();
}

std::unique_ptr<TCatalogNode> TCatalogTreeModel::nodeFor(TXmlElement *element, TCatalogNode *parent) const
{
    auto node = std::make_unique<TCatalogNode>();
    node->element = element;
    node->parent = parent;
    switch (TCatalog::kindOf(element)) {
    case CatalogKind::Folder:
        node->kind = CatalogNodeKind::Folder;
        break;
    case CatalogKind::Link: {
        node->kind = CatalogNodeKind::Link;
        const TCatalogLink link = TCatalog::linkOf(element);
        node->shell = {link.src, link.mask, link.action};
        addMarker(node.get());
        return node; // a link's own children are what its folder holds
    }
    case CatalogKind::Other:
        node->kind = CatalogNodeKind::Other;
        break;
    }
    for (int i = 0; i < element->childCount(); ++i)
        node->children.push_back(nodeFor(element->child(i), node.get()));
    return node;
}

std::unique_ptr<TCatalogNode> TCatalogTreeModel::browsedNode(const TFolderEntry &entry, const TCatalogNode *under) const
{
    auto node = std::make_unique<TCatalogNode>();
    node->kind = CatalogNodeKind::Browsed;
    node->caption = entry.name;
    node->folder = entry.folder;
    // A browsed entry takes its mask and action from the node it is listed under, so the filter
    // holds all the way down.
    node->shell = {entry.path, under->shell.mask, under->shell.action};
    // Only a folder with entries gets a marker, so the view shows an expand arrow without reading
    // the folder.
    if (entry.folder && entry.hasEntries) {
        auto marker = std::make_unique<TCatalogNode>();
        marker->marker = true;
        marker->parent = node.get();
        node->children.push_back(std::move(marker));
    }
    return node;
}

void TCatalogTreeModel::addMarker(TCatalogNode *node) const
{
    const QString path = node->shell.path;
    // The marker is added only for a path that exists as a directory with at least one entry.
    if (path.isEmpty() || !QFileInfo(path).isDir() || !folderlisting::hasEntries(path))
        return;
    auto marker = std::make_unique<TCatalogNode>();
    marker->marker = true;
    marker->parent = node;
    node->children.push_back(std::move(marker));
}

// ------------------------------------------------------------------ lookup

TCatalogNode *TCatalogTreeModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<TCatalogNode *>(index.internalPointer()) : nullptr;
}

CatalogNodeKind TCatalogTreeModel::kindOf(const QModelIndex &index) const
{
    const TCatalogNode *node = nodeOf(index);
    if (!node)
        return CatalogNodeKind::None;
    // A marker reports Other, so the commands treat it as nothing.
    return node->marker ? CatalogNodeKind::Other : node->kind;
}

TXmlElement *TCatalogTreeModel::elementOf(const QModelIndex &index) const
{
    const TCatalogNode *node = nodeOf(index);
    return node ? node->element : nullptr;
}

TShellLink TCatalogTreeModel::shellLinkOf(const QModelIndex &index) const
{
    const TCatalogNode *node = nodeOf(index);
    return isPathNode(node) ? node->shell : TShellLink();
}

QModelIndex TCatalogTreeModel::indexOfNode(const TCatalogNode *node) const
{
    if (!node || node == &m_root || !node->parent)
        return {};
    const auto &siblings = node->parent->children;
    int row = node->rowHint;
    // The cached row goes stale after inserts or removals earlier in the list. Then the siblings
    // are searched and the cache is refreshed; a node not found gives an invalid index.
    if (row < 0 || row >= int(siblings.size()) || siblings[size_t(row)].get() != node) {
        row = -1;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == node) {
                row = int(i);
                break;
            }
        if (row < 0)
            return {};
        node->rowHint = row;
    }
    return createIndex(row, 0, const_cast<TCatalogNode *>(node));
}

bool TCatalogTreeModel::isReading(const QModelIndex &index) const
{
    const TCatalogNode *node = nodeOf(index);
    for (const Read &r : m_reads)
        if (r.node == node)
            return true;
    return false;
}

QModelIndex TCatalogTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    // An invalid parent means the invisible root.
    const TCatalogNode *p = parent.isValid() ? nodeOf(parent) : &m_root;
    if (row >= int(p->children.size()))
        return {};
    TCatalogNode *child = p->children[size_t(row)].get();
    child->rowHint = row;
    return createIndex(row, 0, child);
}

QModelIndex TCatalogTreeModel::parent(const QModelIndex &child) const
{
    const TCatalogNode *node = nodeOf(child);
    return node ? indexOfNode(node->parent) : QModelIndex();
}

int TCatalogTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const TCatalogNode *p = parent.isValid() ? nodeOf(parent) : &m_root;
    return int(p->children.size());
}

int TCatalogTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool TCatalogTreeModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant TCatalogTreeModel::data(const QModelIndex &index, int role) const
{
    const TCatalogNode *node = nodeOf(index);
    if (!node || node->marker)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Browsed captions come from the listing; every other caption is the XML name attribute.
        return node->kind == CatalogNodeKind::Browsed ? node->caption
                                                      : node->element->attribute(QStringLiteral("name"));
    case Qt::DecorationRole:
        // picture is optional; without it nodes have no icon.
        return picture ? picture(*node) : QVariant();
    default:
        return {};
    }
}

bool TCatalogTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TCatalogNode *node = nodeOf(index);
    // Only folders and links can be renamed, and the new name goes straight into the XML name
    // attribute.
    if (!node || role != Qt::EditRole
        || (node->kind != CatalogNodeKind::Folder && node->kind != CatalogNodeKind::Link))
        return false;
    node->element->setAttribute(QStringLiteral("name"), value.toString());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TCatalogTreeModel::flags(const QModelIndex &index) const
{
    const TCatalogNode *node = nodeOf(index);
    // The invalid index stands for the top level, which accepts drops.
    if (!node)
        return Qt::ItemIsDropEnabled;
    // A marker is enabled but cannot be selected, dragged or edited.
    if (node->marker)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    if (node->kind == CatalogNodeKind::Folder || node->kind == CatalogNodeKind::Link)
        f |= Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
    return f;
}

// --------------------------------------------------------------- expanding

void TCatalogTreeModel::setExpanded(const QModelIndex &index, bool expanded)
{
    TCatalogNode *node = nodeOf(index);
    // Repeating the current state does nothing, so a second expand does not start the read again.
    if (!node || node->marker || node->expanded == expanded)
        return;
    node->expanded = expanded;
    if (isPathNode(node)) {
        if (expanded) {
            startRead(node);
        } else {
            // Read afresh the next time it is expanded.
            cancelReadsWithin(node);
            dropChildren(node);
            // After the drop, the marker comes back only if the path is still a folder with
            // entries.
            if (QFileInfo(node->shell.path).isDir() && folderlisting::hasEntries(node->shell.path)) {
                beginInsertRows(index, 0, 0);
                addMarker(node);
                endInsertRows();
            }
        }
    }
    emit dataChanged(index, index, {Qt::DecorationRole});
}

void TCatalogTreeModel::dropChildren(TCatalogNode *node)
{
    if (node->children.empty())
        return;
    // Reads under the node are cancelled before their nodes are freed.
    cancelReadsWithin(node);
    // A drag source inside the freed subtree is cleared, so draggedNode never returns a freed
    // node.
    for (auto &child : node->children)
        if (m_dragged && isWithin(m_dragged, child.get()))
            m_dragged = nullptr;
    const QModelIndex at = indexOfNode(node);
    beginRemoveRows(at, 0, int(node->children.size()) - 1);
    node->children.clear();
    endRemoveRows();
}

void TCatalogTreeModel::startRead(TCatalogNode *node)
{
    // Replaces any read already running for this node or below it.
    cancelReadsWithin(node);
    Read read;
    read.node = node;
    // The flag and the result are shared, so the thread keeps them alive even after the Read entry
    // is erased.
    read.cancel = std::make_shared<std::atomic_bool>(false);
    read.entries = std::make_shared<std::vector<TFolderEntry>>();
    const QString path = node->shell.path;
    const QString mask = node->shell.mask;
    auto cancel = read.cancel;
    auto entries = read.entries;
    // The worker gets copies of the path and mask only and never touches the nodes.
    QThread *thread = QThread::create([path, mask, cancel, entries] {
        *entries = folderlisting::read(path, mask, cancel.get());
    });
    read.thread = thread;
    m_threads << thread;
    // Runs in the model's thread, with this as context. It hands on the entries only while the
    // read is still listed and not cancelled; cancelled reads have already been erased.
    connect(thread, &QThread::finished, this, [this, thread] {
        m_threads.removeOne(thread);
        thread->deleteLater();
        for (Read &r : m_reads)
            if (r.thread == thread && !r.cancel->load()) {
                arrived(r.node, r.entries);
                return;
            }
    });
    m_reads.push_back(std::move(read));
    thread->start(QThread::LowPriority);
}

void TCatalogTreeModel::cancelReadsWithin(const TCatalogNode *node)
{
    for (auto it = m_reads.begin(); it != m_reads.end();) {
        if (isWithin(it->node, node)) {
            it->cancel->store(true);
            // The thread keeps running until it sees the flag. Its finished handler then finds no
            // entry and delivers nothing.
            it = m_reads.erase(it);
        } else {
            ++it;
        }
    }
}

void TCatalogTreeModel::cancelAll()
{
    for (Read &r : m_reads)
        r.cancel->store(true);
    m_reads.clear();
}

void TCatalogTreeModel::arrived(TCatalogNode *node, std::shared_ptr<std::vector<TFolderEntry>>)
{
    // The marker goes; the entries come in pieces, one per turn of the loop.
    if (!node->children.empty()) {
        // Removes the marker, or any earlier children, before the new rows come in.
        const QModelIndex at = indexOfNode(node);
        beginRemoveRows(at, 0, int(node->children.size()) - 1);
        node->children.clear();
        endRemoveRows();
    }
    handInPiece(node);
}

void TCatalogTreeModel::handInPiece(TCatalogNode *node)
{
    auto it = std::find_if(m_reads.begin(), m_reads.end(), [node](const Read &r) { return r.node == node; });
    if (it == m_reads.end())
        return;
    const std::vector<TFolderEntry> &entries = *it->entries;
    const size_t from = it->next;
    // At most kRowsPerPiece rows go in per turn: with pieces of 100, 250 entries go in as 0–99,
    // 100–199 and 200–249 on three turns.
    const size_t to = std::min(entries.size(), from + size_t(kRowsPerPiece));
    if (to > from) {
        const QModelIndex at = indexOfNode(node);
        beginInsertRows(at, int(node->children.size()), int(node->children.size() + (to - from)) - 1);
        // Reserves room for all the entries at once, so the later pieces do not reallocate.
        node->children.reserve(entries.size());
        for (size_t i = from; i < to; ++i) {
            auto child = browsedNode(entries[i], node);
            child->parent = node;
            child->rowHint = int(node->children.size());
            node->children.push_back(std::move(child));
        }
        endInsertRows();
    }
    // next keeps the progress, so the next turn starts where this one stopped.
    it->next = to;
    // An empty folder ends on the first turn with no rows. The entry is erased before folderRead,
    // so isReading is already false for listeners.
    if (to >= entries.size()) {
        m_reads.erase(it);
        emit folderRead(indexOfNode(node));
        return;
    }
    // If the read was cancelled in the meantime, the next turn finds no entry and stops.
    QTimer::singleShot(0, this, [this, node] { handInPiece(node); });
}

// ---------------------------------------------------------------- changing

QModelIndex TCatalogTreeModel::insertNode(TCatalogNode *parent, std::unique_ptr<TCatalogNode> node, int row)
{
    // A row out of range, such as -1, appends at the end.
    if (row < 0 || row > int(parent->children.size()))
        row = int(parent->children.size());
    node->parent = parent;
    TCatalogNode *raw = node.get();
    beginInsertRows(indexOfNode(parent), row, row);
    parent->children.insert(parent->children.begin() + row, std::move(node));
    endInsertRows();
    return indexOfNode(raw);
}

std::unique_ptr<TCatalogNode> TCatalogTreeModel::takeNode(TCatalogNode *node)
{
    // Reads below the node are cancelled and a drag from its subtree is cleared before it leaves
    // the tree.
    cancelReadsWithin(node);
    if (m_dragged && isWithin(m_dragged, node))
        m_dragged = nullptr;
    const QModelIndex at = indexOfNode(node);
    TCatalogNode *parent = node->parent;
    beginRemoveRows(at.parent(), at.row(), at.row());
    std::unique_ptr<TCatalogNode> taken = std::move(parent->children[size_t(at.row())]);
    parent->children.erase(parent->children.begin() + at.row());
    endRemoveRows();
    return taken;
}

QModelIndex TCatalogTreeModel::addFolder(const QModelIndex &selected)
{
    if (!m_catalog || kindOf(selected) == CatalogNodeKind::Browsed)
        return {};
    TCatalogNode *sel = nodeOf(selected);
    // The node parent and the element parent are chosen alike: into a selected folder, beside a
    // selected link, otherwise at the top level.
    TXmlElement *parentElement = TCatalog::newParentFor(sel ? sel->element : nullptr, &m_catalog->root());
    TCatalogNode *parentNode = &m_root;
    if (sel && sel->kind == CatalogNodeKind::Folder)
        parentNode = sel;
    else if (sel && sel->kind == CatalogNodeKind::Link)
        parentNode = sel->parent;
    else
        parentElement = &m_catalog->root();
    // The new folder, with the default name from newFolder, goes last under the chosen parent.
    TXmlElement *element = parentElement->appendChild(TCatalog::newFolder());
    return insertNode(parentNode, nodeFor(element, parentNode), -1);
}

QModelIndex TCatalogTreeModel::addLink(const QModelIndex &selected, const TCatalogLink &link)
{
    if (!m_catalog || kindOf(selected) == CatalogNodeKind::Browsed)
        return {};
    // Browsed entries were refused above, so sel is a folder, a link, other or nothing.
    TCatalogNode *sel = nodeOf(selected);
    TCatalogNode *parentNode = &m_root;
    TXmlElement *parentElement = &m_catalog->root();
    if (sel && sel->kind == CatalogNodeKind::Folder) {
        parentNode = sel;
        parentElement = sel->element;
    } else if (sel && sel->kind == CatalogNodeKind::Link) {
        parentNode = sel->parent;
        parentElement = sel->element->parent();
    }
    TXmlElement *element = parentElement->appendChild(TCatalog::newLink(link));
    return insertNode(parentNode, nodeFor(element, parentNode), -1);
}

void TCatalogTreeModel::updateLink(const QModelIndex &index, const TCatalogLink &link)
{
    TCatalogNode *node = nodeOf(index);
    if (!node || node->kind != CatalogNodeKind::Link)
        return;
    TCatalog::setLink(node->element, link);
    // The link's old listing goes. It comes back collapsed, with a marker only if the new src is a
    // folder with entries.
    dropChildren(node);
    node->expanded = false;
    node->shell = {link.src, link.mask, link.action};
    if (QFileInfo(link.src).isDir() && folderlisting::hasEntries(link.src)) {
        beginInsertRows(index, 0, 0);
        addMarker(node);
        endInsertRows();
    }
    emit dataChanged(index, index);
}

void TCatalogTreeModel::removeNode(const QModelIndex &index)
{
    TCatalogNode *node = nodeOf(index);
    // Browsed entries and markers have no element, so they cannot be removed this way.
    if (!node || !node->element)
        return;
    TXmlElement *element = node->element;
    // The node leaves the model first, then the element leaves the document. Both taken pointers
    // are dropped at once, which frees them.
    takeNode(node);
    element->parent()->takeChild(element);
}

bool TCatalogTreeModel::canMove(const QModelIndex &dragged, const QModelIndex &target) const
{
    const TCatalogNode *d = nodeOf(dragged);
    const TCatalogNode *t = nodeOf(target);
    if (!d || !t || d == t || d->marker || t->marker)
        return false;
    if (t->kind != CatalogNodeKind::Folder && t->kind != CatalogNodeKind::Link)
        return false;
    // A browsed entry is copied, not moved, so any folder or link may take it.
    if (d->kind == CatalogNodeKind::Browsed)
        return true;
    // The model's subtree check comes first, then the catalog's own rule on the elements.
    return d->element && !isWithin(t, d) && TCatalog::canMove(d->element, t->element);
}

QModelIndex TCatalogTreeModel::moveNode(const QModelIndex &dragged, const QModelIndex &target)
{
    if (!canMove(dragged, target))
        return {};
    TCatalogNode *d = nodeOf(dragged);
    TCatalogNode *t = nodeOf(target);
    const bool ontoFolder = t->kind == CatalogNodeKind::Folder;
    TCatalogNode *parentNode = ontoFolder ? t : t->parent;
    if (d->kind == CatalogNodeKind::Browsed) {
        // A browsed entry becomes a stored link at the end of the folder.
        const TCatalogLink link{d->caption, d->shell.path, d->shell.mask, d->shell.action};
        TXmlElement *parentElement = ontoFolder ? t->element : t->element->parent();
        TXmlElement *element = parentElement->appendChild(TCatalog::newLink(link));
        return insertNode(parentNode, nodeFor(element, parentNode), -1);
    }
    TXmlElement *element = d->element;
    // The old node subtree is discarded; nodeFor builds it afresh from the moved element.
    takeNode(d);
    TCatalog::move(element, t->element);
    // It arrives collapsed, and so does everything below it.
    const int row = ontoFolder ? -1 : indexOfNode(t).row();
    return insertNode(parentNode, nodeFor(element, parentNode), row);
}

// ---------------------------------------------------------------- dragging

QStringList TCatalogTreeModel::mimeTypes() const
{
    return {kNodeMime};
}

QMimeData *TCatalogTreeModel::mimeData(const QModelIndexList &indexes) const
{
    // Only single-item drags carry data.
    if (indexes.size() != 1)
        return nullptr;
    const TCatalogNode *node = nodeOf(indexes.first());
    if (!node || node->marker)
        return nullptr;
    m_dragged = node;
    ++m_dragSerial;
    auto *data = new QMimeData;
    // The payload is this model's address in hex, then ":" and the drag counter, for example "…:7"
    // for the seventh drag.
    data->setData(kNodeMime, QByteArray::number(quintptr(this), 16) + ':' + QByteArray::number(m_dragSerial));
    return data;
}

QModelIndex TCatalogTreeModel::draggedNode(const QMimeData *data) const
{
    if (!data || !m_dragged)
        return {};
    // Payloads from another model or an earlier drag do not match and give an invalid index.
    if (data->data(kNodeMime) != QByteArray::number(quintptr(this), 16) + ':' + QByteArray::number(m_dragSerial))
        return {};
    return indexOfNode(m_dragged);
}
