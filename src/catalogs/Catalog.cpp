/*
 * Wraps one XML catalog document. load and save go through the document and keep its path, a flag
 * saying whether it was read whole, and the read error. The static helpers read and write link
 * attributes, make new folder and link elements, and decide where new or dragged elements go. All
 * of them rest on kindOf: only a parented element named folder or link counts, so the root and any
 * other element are Other.
 */
#include "Catalog.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kName = QStringLiteral("name");
const QString kSrc = QStringLiteral("src");
const QString kMask = QStringLiteral("mask");
const QString kAction = QStringLiteral("action");

} // namespace

bool TCatalog::load(const QString &path)
{
    m_path = path;
    m_whole = m_document.load(path);
    // The error is kept so that save can later say why it refuses.
    m_error = m_whole ? QString() : m_document.errorString();
    return m_whole;
}

bool TCatalog::save(QString *error) const
{
    // A catalog read only in part is refused before anything is written, so the file on disk keeps
    // what was not read.
    if (!m_whole) {
        if (error)
            *error = QStringLiteral("%1\r\nThis catalog could not be read completely (%2). It is left as it is on the disk.")
                         .arg(QDir::toNativeSeparators(m_path), m_error);
        return false;
    }
    QString why;
    // The document's own save does the writing; its reason is prefixed with the native-style path.
    if (m_document.save(m_path, &why))
        return true;
    if (error)
        *error = QStringLiteral("%1\r\n%2").arg(QDir::toNativeSeparators(m_path), why);
    return false;
}

CatalogKind TCatalog::kindOf(const TXmlElement *element)
{
    // An element without a parent is the root, so the root is never treated as a folder or a link.
    if (!element || !element->parent())
        return CatalogKind::Other;
    if (element->name() == QLatin1String("folder"))
        return CatalogKind::Folder;
    if (element->name() == QLatin1String("link"))
        return CatalogKind::Link;
    return CatalogKind::Other;
}

TCatalogLink TCatalog::linkOf(const TXmlElement *element)
{
    TCatalogLink link;
    if (!element)
        return link;
    link.name = element->attribute(kName);
    link.src = element->attribute(kSrc);
    link.mask = element->attribute(kMask);
    link.action = element->attribute(kAction);
    return link;
}

void TCatalog::setLink(TXmlElement *element, const TCatalogLink &link)
{
    // Clearing first fixes the attribute order and removes a mask or action that the new link
    // leaves empty.
    element->clearAttributes();
    element->appendAttribute(kName, link.name);
    element->appendAttribute(kSrc, link.src);
    if (!link.mask.isEmpty())
        element->appendAttribute(kMask, link.mask);
    if (!link.action.isEmpty())
        element->appendAttribute(kAction, link.action);
}

std::unique_ptr<TXmlElement> TCatalog::newLink(const TCatalogLink &link)
{
    auto element = std::make_unique<TXmlElement>(QStringLiteral("link"));
    setLink(element.get(), link);
    return element;
}

QString TCatalog::folderLinkName(const QString &path)
{
    // cleanPath drops a trailing separator, so "C:/Docs/" gives "Docs". A root such as "/" has an
    // empty file name, so the whole path is used.
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    return name.isEmpty() ? path : name;
}

std::unique_ptr<TXmlElement> TCatalog::newFolder(const QString &name)
{
    auto element = std::make_unique<TXmlElement>(QStringLiteral("folder"));
    element->appendAttribute(kName, name);
    return element;
}

TXmlElement *TCatalog::newParentFor(TXmlElement *selected, TXmlElement *root)
{
    // Other covers null and the root, and both fall through to the top level.
    switch (kindOf(selected)) {
    case CatalogKind::Folder:
        return selected;
    case CatalogKind::Link:
        return selected->parent();
    case CatalogKind::Other:
        break;
    }
    return root;
}

bool TCatalog::canMove(const TXmlElement *dragged, const TXmlElement *target)
{
    // Both must have a parent, so the root can neither be dragged nor be a target.
    if (!dragged || !target || dragged == target || !dragged->parent() || !target->parent())
        return false;
    // Dropping an element into its own subtree would detach that subtree from the document.
    if (target->isWithin(dragged))
        return false;
    return kindOf(target) != CatalogKind::Other;
}

TXmlElement *TCatalog::move(TXmlElement *dragged, TXmlElement *target)
{
    if (!canMove(dragged, target))
        return nullptr;
    // The element is taken out first, so the target's index is found afterwards and already allows
    // for a removed earlier sibling.
    std::unique_ptr<TXmlElement> taken = dragged->parent()->takeChild(dragged);
    if (kindOf(target) == CatalogKind::Link) {
        TXmlElement *parent = target->parent();
        // Inserting at the target's current index puts the element just before the link.
        parent->insertChild(parent->indexOf(target), std::move(taken));
        return parent;
    }
    target->appendChild(std::move(taken));
    return target;
}
