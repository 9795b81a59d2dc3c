/*
 * Presents all snippet libraries as one Qt item model whose indexes carry TXmlElement pointers.
 * The top level is the flat list m_top of every document's top-level elements, library after
 * library; deeper rows are an element's position among its parent's children. Each structural
 * change made here is wrapped in the begin and end notifications around the XML edit, and m_top is
 * rebuilt when libraries are added or removed. m_expanded records open folders for their icons,
 * while m_dragged and m_dragSerial identify the current drag. Both hold raw element pointers, so
 * removals prune them before any element is destroyed.
 */
#include "SnippetTreeModel.h"

#include <QMimeData>

namespace {
const QString kSnippetMime = QStringLiteral("application/x-quillora-snippet-node");
}

TSnippetTreeModel::TSnippetTreeModel(TSnippetLibraries &libraries, QObject *parent)
    : QAbstractItemModel(parent)
    , m_libraries(libraries)
{
    // m_top reflects the libraries as they are now and is rebuilt only by reload, addLibrary and
    // removeLibrary.
    collectTopLevel();
}

void TSnippetTreeModel::reload()
{
    beginResetModel();
    // After a reload every folder shows as closed again.
    m_expanded.clear();
    collectTopLevel();
    endResetModel();
}

void TSnippetTreeModel::collectTopLevel()
{
    m_top.clear();
    for (int i = 0; i < m_libraries.count(); ++i) {
        TXmlElement &root = m_libraries.library(i)->document.root();
        for (int c = 0; c < root.childCount(); ++c)
            m_top.push_back(root.child(c));
    }
}

TXmlElement *TSnippetTreeModel::elementOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<TXmlElement *>(index.internalPointer()) : nullptr;
}

int TSnippetTreeModel::rowOf(const TXmlElement *element) const
{
    // Top-level rows are positions in m_top, not in the root, because m_top spans all libraries.
    if (TSnippetLibraries::isTopLevel(element)) {
        for (size_t i = 0; i < m_top.size(); ++i)
            if (m_top[i] == element)
                return int(i);
        return -1;
    }
    return element->parent() ? element->parent()->indexOf(element) : -1;
}

QModelIndex TSnippetTreeModel::indexOf(const TXmlElement *element) const
{
    // The document root is never an item and maps to the invalid index, which is how a top-level
    // element's parent comes out.
    if (!element || !element->parent())
        return {};
    const int row = rowOf(element);
    return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<TXmlElement *>(element));
}

QModelIndex TSnippetTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < int(m_top.size()) ? createIndex(row, 0, m_top[size_t(row)]) : QModelIndex();
    TXmlElement *p = elementOf(parent);
    // The parent index's internal pointer is the element whose children are indexed.
    return row < p->childCount() ? createIndex(row, 0, p->child(row)) : QModelIndex();
}

QModelIndex TSnippetTreeModel::parent(const QModelIndex &child) const
{
    TXmlElement *e = elementOf(child);
    if (!e || TSnippetLibraries::isTopLevel(e))
        return {};
    return indexOf(e->parent());
}

int TSnippetTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_top.size());
    return elementOf(parent)->childCount();
}

int TSnippetTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant TSnippetTreeModel::data(const QModelIndex &index, int role) const
{
    const TXmlElement *e = elementOf(index);
    if (!e)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return e->attribute(QStringLiteral("name"));
    case ImageRole:
    case Qt::DecorationRole: {
        int image = -1;
        switch (TSnippetLibraries::kindOf(e)) {
        case SnippetKind::Library: image = 0; break;
        // Open folders get image 2, closed ones 1.
        case SnippetKind::Folder: image = m_expanded.contains(e) ? 2 : 1; break;
        case SnippetKind::Snippet: image = 3; break;
        case SnippetKind::Other: break;
        }
        if (role == ImageRole)
            return image;
        // For an Other element, or without a picture callback, no decoration is returned;
        // ImageRole gives -1 for Other.
        return image >= 0 && picture ? picture(image) : QVariant();
    }
    default:
        return {};
    }
}

bool TSnippetTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TXmlElement *e = elementOf(index);
    if (!e || role != Qt::EditRole)
        return false;
    // A library keeps its file name: only the caption changes.
    e->setAttribute(QStringLiteral("name"), value.toString());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TSnippetTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every item accepts drops; whether a given drop is allowed is left to canMove.
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
    if (kindOf(index) != SnippetKind::Library)
        f |= Qt::ItemIsDragEnabled;
    return f;
}

void TSnippetTreeModel::setExpanded(const QModelIndex &index, bool expanded)
{
    const TXmlElement *e = elementOf(index);
    // Only folders have open and closed icons, so other elements are not tracked.
    if (!e || TSnippetLibraries::kindOf(e) != SnippetKind::Folder)
        return;
    if (expanded)
        m_expanded.insert(e);
    else
        m_expanded.remove(e);
    emit dataChanged(index, index, {Qt::DecorationRole, ImageRole});
}

QModelIndex TSnippetTreeModel::insertElement(TXmlElement *parent, std::unique_ptr<TXmlElement> element, int row)
{
    // A negative or too large row appends: row -1 under three children inserts at 3.
    if (row < 0 || row > parent->childCount())
        row = parent->childCount();
    beginInsertRows(indexOf(parent), row, row);
    TXmlElement *e = parent->insertChild(row, std::move(element));
    endInsertRows();
    return indexOf(e);
}

QModelIndex TSnippetTreeModel::addSnippet(const QModelIndex &selected, const TSnippet &snippet)
{
    TXmlElement *parent = TSnippetLibraries::newParentFor(elementOf(selected));
    if (!parent)
        return {};
    auto element = std::make_unique<TXmlElement>(QStringLiteral("snippet"));
    TSnippetLibraries::setSnippet(element.get(), snippet);
    return insertElement(parent, std::move(element), -1);
}

QModelIndex TSnippetTreeModel::addFolder(const QModelIndex &selected)
{
    TXmlElement *parent = TSnippetLibraries::newParentFor(elementOf(selected));
    if (!parent)
        return {};
    auto element = std::make_unique<TXmlElement>(QStringLiteral("folder"));
    element->appendAttribute(QStringLiteral("name"), QStringLiteral("Untitled"));
    return insertElement(parent, std::move(element), -1);
}

void TSnippetTreeModel::updateSnippet(const QModelIndex &index, const TSnippet &snippet)
{
    if (TXmlElement *e = elementOf(index)) {
        TSnippetLibraries::setSnippet(e, snippet);
        emit dataChanged(index, index);
    }
}

void TSnippetTreeModel::removeNode(const QModelIndex &index)
{
    TXmlElement *e = elementOf(index);
    // Top-level elements belong to a library and go only with it, through removeLibrary.
    if (!e || TSnippetLibraries::isTopLevel(e))
        return;
    const int row = index.row();
    beginRemoveRows(index.parent(), row, row);
    // Forget the open folders below it before their elements go.
    for (auto it = m_expanded.begin(); it != m_expanded.end();)
        it = (*it)->isWithin(e) ? m_expanded.erase(it) : std::next(it);
    if (m_dragged && m_dragged->isWithin(e))
        m_dragged = nullptr;
    // The unique_ptr returned by takeChild is discarded, which destroys the element and its
    // subtree; that is why both pointer sets were pruned just before.
    e->parent()->takeChild(e);
    endRemoveRows();
}

QModelIndex TSnippetTreeModel::addLibrary(const QString &name, QString *error)
{
    // createLibrary appends the library last, so its elements start at the current end of m_top:
    // with five top-level rows, the new one is row 5.
    const int first = int(m_top.size());
    // The new file's elements come after every other top-level node.
    TSnippetLibrary *library = m_libraries.createLibrary(name, error);
    if (!library)
        return {};
    // createLibrary writes a single library element, so normally one row is added; a file that
    // reads back with no elements adds none and yields an invalid index.
    const int added = library->document.root().childCount();
    if (added > 0) {
        beginInsertRows({}, first, first + added - 1);
        collectTopLevel();
        endInsertRows();
    }
    return added > 0 ? index(first, 0) : QModelIndex();
}

bool TSnippetTreeModel::removeLibrary(const QModelIndex &index, QString *error)
{
    TXmlElement *e = elementOf(index);
    TSnippetLibrary *library = m_libraries.libraryOf(e);
    if (!library || !TSnippetLibraries::isTopLevel(e))
        return false;
    // The file goes first; when it cannot be deleted, nothing in the model changes.
    if (!m_libraries.deleteLibraryFile(library, error))
        return false;
    // The library's nodes are its file's top-level elements, side by side.
    TXmlElement &root = library->document.root();
    // The rows are contiguous because collectTopLevel keeps a library's elements together: two
    // elements at rows 3 and 4 remove rows 3 to 4.
    const int first = rowOf(root.child(0));
    const int last = first + root.childCount() - 1;
    beginRemoveRows({}, first, last);
    for (auto it = m_expanded.begin(); it != m_expanded.end();)
        it = m_libraries.libraryOf(*it) == library ? m_expanded.erase(it) : std::next(it);
    if (m_dragged && m_libraries.libraryOf(m_dragged) == library)
        m_dragged = nullptr;
    m_libraries.forget(library);
    collectTopLevel();
    endRemoveRows();
    return true;
}

bool TSnippetTreeModel::canMove(const QModelIndex &dragged, const QModelIndex &target) const
{
    return TSnippetLibraries::canMove(elementOf(dragged), elementOf(target));
}

QModelIndex TSnippetTreeModel::moveNode(const QModelIndex &dragged, const QModelIndex &target)
{
    TXmlElement *e = elementOf(dragged);
    TXmlElement *t = elementOf(target);
    if (!TSnippetLibraries::canMove(e, t))
        return {};
    // Out of its place, then into the new one: two steps the views follow.
    // It arrives collapsed, and so does everything below it.
    for (auto it = m_expanded.begin(); it != m_expanded.end();)
        it = (*it)->isWithin(e) ? m_expanded.erase(it) : std::next(it);
    // dragged.parent() is read before the take, while the index still points at the element's old
    // place.
    beginRemoveRows(dragged.parent(), dragged.row(), dragged.row());
    std::unique_ptr<TXmlElement> taken = e->parent()->takeChild(e);
    endRemoveRows();
    TXmlElement *parent = t;
    int row = -1;
    // As in TSnippetLibraries::move, the target's row is read after the take: dropping A onto C
    // among A, B, C inserts at 1, giving B, A, C.
    if (TSnippetLibraries::kindOf(t) == SnippetKind::Snippet) {
        parent = t->parent();
        row = parent->indexOf(t);
    }
    // m_dragged is kept, because the element lives on and draggedNode finds its new place; m_top
    // needs no rebuild, since canMove lets no top-level element move and no snippet directly under
    // the root serve as a target.
    return insertElement(parent, std::move(taken), row);
}

QStringList TSnippetTreeModel::mimeTypes() const
{
    return {kSnippetMime};
}

QMimeData *TSnippetTreeModel::mimeData(const QModelIndexList &indexes) const
{
    // Only single-item drags get data.
    if (indexes.size() != 1 || !elementOf(indexes.first()))
        return nullptr;
    m_dragged = elementOf(indexes.first());
    ++m_dragSerial;
    auto *data = new QMimeData;
    // The token joins the model's address in hex and the drag serial, so data from another model,
    // or from an older drag of this one, does not match.
    const QByteArray token = QByteArray::number(quintptr(this), 16) + ':' + QByteArray::number(m_dragSerial);
    data->setData(kSnippetMime, token);
    return data;
}

QModelIndex TSnippetTreeModel::draggedNode(const QMimeData *data) const
{
    if (!data || !m_dragged)
        return {};
    // Built from the current serial, so a payload from an earlier drag no longer matches once a
    // newer drag has started.
    const QByteArray token = QByteArray::number(quintptr(this), 16) + ':' + QByteArray::number(m_dragSerial);
    if (data->data(kSnippetMime) != token)
        return {};
    // A removed node took its token with it (see removeNode, removeLibrary).
    return indexOf(m_dragged);
}
