#pragma once

#include "common/XmlFile.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A snippet's attributes: the description, the text before the caret or
// selection, the text after it (empty: none), and whether both are plain
// text (else RTF).
struct TSnippet
{
    QString name;
    QString start;
    QString end;
    bool plain = true;
};

enum class SnippetKind { Library, Folder, Snippet, Other };

// One library file: its path and the elements read from it. A file that was
// not understood whole is never written back over itself.
struct TSnippetLibrary
{
    QString path;
    TXmlDocument document;
    bool whole = true;
};

// Every library of the snippets folder, and the rules for changing them:
// what a new element looks like, where new ones go, what may move where,
// the name of a new library's file, and writing them all back.
class TSnippetLibraries
{
public:
    // Creates the folder when it is missing, then reads every "*.xml" in the
    // order the file system lists them. False (with the reason) only when
    // the folder cannot be made or listed.
    bool load(const QString &folder, QString *error = nullptr);
    QString folder() const { return m_folder; }

    int count() const { return int(m_libraries.size()); }
    TSnippetLibrary *library(int index) const { return m_libraries[size_t(index)].get(); }
    // The library whose file holds the element.
    TSnippetLibrary *libraryOf(const TXmlElement *element) const;
    int indexOf(const TSnippetLibrary *library) const;

    static SnippetKind kindOf(const TXmlElement *element);
    // An element of a file: not the nameless root of its document.
    static bool isTopLevel(const TXmlElement *element);

    static TSnippet snippetOf(const TXmlElement *element);
    // Every attribute written again, in the order name, start, end (only
    // when not empty), plain.
    static void setSnippet(TXmlElement *element, const TSnippet &snippet);
    // Where New > Snippet and New > Folder put their element: under the
    // selected library or folder, or beside the selected snippet.
    static TXmlElement *newParentFor(TXmlElement *selected);
    static TXmlElement *appendSnippet(TXmlElement *parent, const TSnippet &snippet);
    static TXmlElement *appendFolder(TXmlElement *parent);

    // Moving by drag and drop: not a library, not onto itself or anything
    // below it, and only onto a library, a folder or a snippet.
    static bool canMove(const TXmlElement *dragged, const TXmlElement *target);
    // Onto a library or folder: its last child; onto a snippet: just before
    // it. Returns the new parent, or none when the move is not allowed.
    static TXmlElement *move(TXmlElement *dragged, TXmlElement *target);

    // The file a new library gets: name.xml, else name[1].xml, name[2].xml …
    static QString newLibraryPath(const QString &folder, const QString &name);
    // Creates the file at once and reads it as the last library; none (with
    // the reason) when the file cannot be written.
    TSnippetLibrary *createLibrary(const QString &name, QString *error = nullptr);
    // Deletes the file at once and forgets the library.
    bool deleteLibrary(TSnippetLibrary *library, QString *error = nullptr);
    // The two halves: the file, then the library in memory.
    bool deleteLibraryFile(const TSnippetLibrary *library, QString *error = nullptr) const;
    void forget(TSnippetLibrary *library);

    // Writes every library that was read whole to its file, whole, changed
    // or not. The files that were not read whole are left as they are and
    // listed in `skipped`; the failures come back as messages.
    QStringList saveAll(QStringList *skipped = nullptr) const;

private:
    TSnippetLibrary *read(const QString &path);

    QString m_folder;
    std::vector<std::unique_ptr<TSnippetLibrary>> m_libraries;
};
