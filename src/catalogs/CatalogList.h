#pragma once

#include <QString>
#include <QStringList>

// The catalogs folder: every "*.xml" in it is a catalog, listed by its file
// name without ".xml" in the order the file system lists them.
class TCatalogList
{
public:
    // Creates the folder when it is missing, then lists it. False (with the
    // reason) only when the folder cannot be made.
    bool load(const QString &folder, QString *error = nullptr);
    QString folder() const { return m_folder; }

    int count() const { return int(m_names.size()); }
    QStringList names() const { return m_names; }
    QString name(int index) const { return m_names.value(index); }
    QString path(int index) const;

    // The catalog shown first: the one named like `defaultName` (without
    // regard to case), else the first; -1 when there is none.
    int defaultIndex(const QString &defaultName) const;

    // The file a new catalog gets: name.xml, else name[1].xml, name[2].xml …
    // so that an existing catalog is never emptied.
    static QString newCatalogPath(const QString &folder, const QString &name);
    // Creates the empty file at once and appends it to the list; its index,
    // or -1 (with the reason) when the file cannot be written.
    int create(const QString &name, QString *error = nullptr);
    // Deletes the file at once and drops it from the list.
    bool remove(int index, QString *error = nullptr);

private:
    QString m_folder;
    QStringList m_names;
};
