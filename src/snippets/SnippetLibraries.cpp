/*
 * Keeps every snippet library file of one folder in memory as an XML document and holds the rules
 * for editing their element trees. Each document's nameless root holds the file's top-level
 * elements. kindOf sorts elements by tag into library, folder and snippet, and newParentFor,
 * canMove and move use those kinds to decide where elements may go. The object owns each library
 * through a unique_ptr, so pointers from read, createLibrary or library stay valid until forget,
 * deleteLibrary or the next load. Files that did not load whole stay in the list, but saveAll
 * never writes them.
 */
#include "SnippetLibraries.h"

#include "common/ByteIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kName = QStringLiteral("name");
const QString kStart = QStringLiteral("start");
const QString kEnd = QStringLiteral("end");
const QString kPlain = QStringLiteral("plain");

} // namespace

bool TSnippetLibraries::load(const QString &folder, QString *error)
{
    // Clearing first destroys every library from an earlier load, so pointers into them become
    // invalid; when the folder cannot be made, the list stays empty with m_folder already set.
    m_folder = folder;
    m_libraries.clear();
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("%1\r\nCannot create the folder!").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const QStringList names = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Unsorted);
    // read does not fail: a file that did not load whole is still added, marked as not whole.
    for (const QString &name : names)
        read(dir.filePath(name));
    return true;
}

TSnippetLibrary *TSnippetLibraries::read(const QString &path)
{
    auto library = std::make_unique<TSnippetLibrary>();
    library->path = path;
    library->whole = library->document.load(path);
    m_libraries.push_back(std::move(library));
    return m_libraries.back().get();
}

TSnippetLibrary *TSnippetLibraries::libraryOf(const TXmlElement *element) const
{
    if (!element)
        return nullptr;
    // Climbs to the document root, then matches that root by address against each library's root.
    while (element->parent())
        element = element->parent();
    for (const auto &library : m_libraries)
        if (&library->document.root() == element)
            return library.get();
    return nullptr;
}

int TSnippetLibraries::indexOf(const TSnippetLibrary *library) const
{
    for (size_t i = 0; i < m_libraries.size(); ++i)
        if (m_libraries[i].get() == library)
            return int(i);
    return -1;
}

bool TSnippetLibraries::isTopLevel(const TXmlElement *element)
{
    return element && element->parent() && !element->parent()->parent();
}

SnippetKind TSnippetLibraries::kindOf(const TXmlElement *element)
{
    // The document root has no parent and is Other whatever its tag; tag names are compared
    // case-sensitively.
    if (!element || !element->parent())
        return SnippetKind::Other;
    const QString name = element->name();
    if (name == QLatin1String("library"))
        return SnippetKind::Library;
    if (name == QLatin1String("folder"))
        return SnippetKind::Folder;
    if (name == QLatin1String("snippet"))
        return SnippetKind::Snippet;
    return SnippetKind::Other;
}

TSnippet TSnippetLibraries::snippetOf(const TXmlElement *element)
{
    TSnippet s;
    s.name = element->attribute(kName);
    s.start = element->attribute(kStart);
    s.end = element->attribute(kEnd);
    // A hand-made snippet without "plain" is taken as plain text.
    s.plain = element->attribute(kPlain, QStringLiteral("True")).compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
    return s;
}

void TSnippetLibraries::setSnippet(TXmlElement *element, const TSnippet &snippet)
{
    // Clearing first drops any attribute not written below and fixes the order the attributes are
    // stored in.
    element->clearAttributes();
    element->appendAttribute(kName, snippet.name);
    element->appendAttribute(kStart, snippet.start);
    if (!snippet.end.isEmpty())
        element->appendAttribute(kEnd, snippet.end);
    element->appendAttribute(kPlain, snippet.plain ? QStringLiteral("True") : QStringLiteral("False"));
}

TXmlElement *TSnippetLibraries::newParentFor(TXmlElement *selected)
{
    switch (kindOf(selected)) {
    case SnippetKind::Library:
    case SnippetKind::Folder:
        return selected;
    case SnippetKind::Snippet:
        // A snippet directly under the root has no library or folder to share, so it gets no new
        // parent.
        return selected->parent() && selected->parent()->parent() ? selected->parent() : nullptr;
    case SnippetKind::Other:
        break;
    }
    return nullptr;
}

TXmlElement *TSnippetLibraries::appendSnippet(TXmlElement *parent, const TSnippet &snippet)
{
    TXmlElement *element = parent->appendChild(QStringLiteral("snippet"));
    setSnippet(element, snippet);
    return element;
}

TXmlElement *TSnippetLibraries::appendFolder(TXmlElement *parent)
{
    TXmlElement *element = parent->appendChild(QStringLiteral("folder"));
    element->appendAttribute(kName, QStringLiteral("Untitled"));
    return element;
}

bool TSnippetLibraries::canMove(const TXmlElement *dragged, const TXmlElement *target)
{
    if (!dragged || !target || dragged == target || !dragged->parent())
        return false;
    if (kindOf(dragged) == SnippetKind::Library || isTopLevel(dragged))
        return false;
    // A target inside the dragged element's own subtree is refused, since an element cannot become
    // its own descendant.
    if (target->isWithin(dragged))
        return false;
    const SnippetKind kind = kindOf(target);
    if (kind == SnippetKind::Other)
        return false;
    // Beside a snippet means under its parent, which must be an element of a file.
    return kind != SnippetKind::Snippet || (target->parent() && target->parent()->parent());
}

TXmlElement *TSnippetLibraries::move(TXmlElement *dragged, TXmlElement *target)
{
    if (!canMove(dragged, target))
        return nullptr;
    // The element is taken out before the target's index is read, so that index already counts the
    // removal: with siblings A, B, C, dragging A onto C finds C at 1 and gives B, A, C.
    std::unique_ptr<TXmlElement> taken = dragged->parent()->takeChild(dragged);
    if (kindOf(target) == SnippetKind::Snippet) {
        TXmlElement *parent = target->parent();
        parent->insertChild(parent->indexOf(target), std::move(taken));
        return parent;
    }
    target->appendChild(std::move(taken));
    return target;
}

QString TSnippetLibraries::newLibraryPath(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    QString path = dir.filePath(name + QStringLiteral(".xml"));
    // Only existence is checked: with Web.xml and Web[1].xml present, the name Web gives
    // Web[2].xml.
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1[%2].xml").arg(name).arg(n));
    return path;
}

TSnippetLibrary *TSnippetLibraries::createLibrary(const QString &name, QString *error)
{
    const QString path = newLibraryPath(m_folder, name);
    // One start tag, no line break; the name escaped like every other value
    // so that it reads back as typed.
    const QByteArray bytes = "<library name=\"" + TXmlDocument::escape(name).toUtf8() + "\"/>";
    QString why;
    if (!byteio::writeFileAtomically(path, bytes, &why)) {
        if (error)
            *error = QStringLiteral("%1\r\n%2").arg(QDir::toNativeSeparators(path), why);
        return nullptr;
    }
    // The new library is appended after every library already loaded.
    return read(path);
}

bool TSnippetLibraries::deleteLibrary(TSnippetLibrary *library, QString *error)
{
    // A library not held here is refused before its file is touched; after this returns true, the
    // pointer no longer refers to a live library.
    if (indexOf(library) < 0 || !deleteLibraryFile(library, error))
        return false;
    forget(library);
    return true;
}

bool TSnippetLibraries::deleteLibraryFile(const TSnippetLibrary *library, QString *error) const
{
    // A file that is already gone counts as deleted.
    if (QFileInfo::exists(library->path) && !QFile::remove(library->path)) {
        if (error)
            *error = QStringLiteral("%1\r\nCannot delete the file!").arg(QDir::toNativeSeparators(library->path));
        return false;
    }
    return true;
}

void TSnippetLibraries::forget(TSnippetLibrary *library)
{
    const int index = indexOf(library);
    // Erasing the unique_ptr destroys the library and its document, so none of its elements may be
    // used afterwards.
    if (index >= 0)
        m_libraries.erase(m_libraries.begin() + index);
}

QStringList TSnippetLibraries::saveAll(QStringList *skipped) const
{
    QStringList failures;
    for (const auto &library : m_libraries) {
        if (!library->whole) {
            if (skipped)
                *skipped << library->path;
            continue;
        }
        QString why;
        // A failure does not stop the loop; an empty result with nothing skipped means every
        // library was written.
        if (!library->document.save(library->path, &why))
            failures << QStringLiteral("%1\r\n%2").arg(QDir::toNativeSeparators(library->path), why);
    }
    return failures;
}
