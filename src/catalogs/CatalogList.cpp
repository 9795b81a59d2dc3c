/*
 * Keeps the catalogs folder's path and the base names of its .xml files. Callers pick a catalog by
 * its index in that name list. create and remove change the disk and the list in the same call, so
 * the two stay in step. load must come first, because path and create build on the folder it
 * stores.
 */
#include "CatalogList.h"

#include "common/ByteIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kExtension = QStringLiteral(".xml");
}

bool TCatalogList::load(const QString &folder, QString *error)
{
    m_folder = folder;
    m_names.clear();
    QDir dir(folder);
    // mkpath also creates any missing parent folders.
    if (!dir.exists() && !QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("%1\r\nCannot create the folder!").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // The list keeps the file system's order, and each name loses its four-character ".xml".
    const QStringList files = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Unsorted);
    for (const QString &file : files)
        m_names << file.left(file.size() - kExtension.size());
    return true;
}

QString TCatalogList::path(int index) const
{
    // An index out of range gives an empty path, and remove refuses on that.
    if (index < 0 || index >= m_names.size())
        return {};
    return QDir(m_folder).filePath(m_names[index] + kExtension);
}

int TCatalogList::defaultIndex(const QString &defaultName) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(defaultName, Qt::CaseInsensitive) == 0)
            return i;
    // -1 comes only from an empty list; with no name matching, the first catalog is used.
    return m_names.isEmpty() ? -1 : 0;
}

QString TCatalogList::newCatalogPath(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    QString path = dir.filePath(name + kExtension);
    // For "Notes", when Notes.xml and Notes[1].xml exist, the loop yields Notes[2].xml.
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1[%2]%3").arg(name).arg(n).arg(kExtension));
    return path;
}

int TCatalogList::create(const QString &name, QString *error)
{
    const QString path = newCatalogPath(m_folder, name);
    QString why;
    // A name with "/" would reach another folder, so it is refused without writing; the empty
    // reason then turns into the generic message.
    if (name.contains(QLatin1Char('/')) || !byteio::writeFileAtomically(path, QByteArray(), &why)) {
        if (error)
            *error = QStringLiteral("%1\r\n%2").arg(QDir::toNativeSeparators(path),
                                                    why.isEmpty() ? QStringLiteral("Cannot create the catalog!") : why);
        return -1;
    }
    const QString file = QFileInfo(path).fileName();
    // The name comes from the file actually made, so a numbered suffix such as "Notes[2]" stays in
    // the list.
    m_names << file.left(file.size() - kExtension.size());
    return int(m_names.size()) - 1;
}

bool TCatalogList::remove(int index, QString *error)
{
    const QString file = path(index);
    if (file.isEmpty())
        return false;
    // A file already gone is still dropped from the list.
    if (QFileInfo::exists(file) && !QFile::remove(file)) {
        if (error)
            *error = QStringLiteral("%1\r\nCannot delete the file!").arg(QDir::toNativeSeparators(file));
        return false;
    }
    m_names.removeAt(index);
    return true;
}
