#pragma once

#include "common/XmlFile.h"

#include <QString>

// A link's attributes: its caption, the file or folder it points at, the
// masks that filter a linked folder's files (";" between them, empty: all)
// and the preferred action ("open", "execute" or empty: neither).
struct TCatalogLink
{
    QString name;
    QString src;
    QString mask;
    QString action;
};

enum class CatalogKind { Folder, Link, Other };

// One catalog file: its top-level folders and links are the children of the
// document's root. A file that was not understood whole is shown as far as
// it was read and never written over, so nothing of it is lost.
class TCatalog
{
public:
    // Replaces what the catalog held. False when the file could not be read
    // whole; errorString() then says why.
    bool load(const QString &path);
    // Writes the whole file beside the old one, then puts it in place. A
    // damaged catalog is refused with a message that names it.
    bool save(QString *error = nullptr) const;

    QString path() const { return m_path; }
    bool isWhole() const { return m_whole; }
    QString errorString() const { return m_error; }
    TXmlDocument &document() { return m_document; }
    TXmlElement &root() { return m_document.root(); }

    static CatalogKind kindOf(const TXmlElement *element);
    static TCatalogLink linkOf(const TXmlElement *element);
    // Every attribute written again: name, src, then mask and action only
    // when they are not empty.
    static void setLink(TXmlElement *element, const TCatalogLink &link);
    static std::unique_ptr<TXmlElement> newLink(const TCatalogLink &link);
    // The name a link to a chosen folder gets: its last path component, the
    // whole path for a root.
    static QString folderLinkName(const QString &path);
    static std::unique_ptr<TXmlElement> newFolder(const QString &name = QStringLiteral("Untitled"));

    // Where a new folder or link goes: into the selected folder, beside the
    // selected link, at the top level when nothing is selected.
    static TXmlElement *newParentFor(TXmlElement *selected, TXmlElement *root);

    // Moving by drag and drop: onto a folder or a link, not onto itself and
    // not into anything below it.
    static bool canMove(const TXmlElement *dragged, const TXmlElement *target);
    // Onto a folder: its last child; onto a link: just before it. Returns the
    // new parent, or none when the move is not allowed.
    static TXmlElement *move(TXmlElement *dragged, TXmlElement *target);

private:
    QString m_path;
    TXmlDocument m_document;
    bool m_whole = true;
    QString m_error;
};
