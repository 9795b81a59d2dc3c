/*
 * Lists, names, saves and deletes the ".etm" template files of a folder; saving creates the folder
 * and writes through an atomic file write.
 */
#include "Templates.h"

#include "common/ByteIO.h"

#include <QDir>
#include <QFile>

namespace templates {

QStringList list(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    QStringList names;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.etm")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        names << file.chopped(4);
    return names;
}

QString fileOf(const QString &folder, const QString &name)
{
    QString f = folder;
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + name + QStringLiteral(".etm");
}

bool save(const QString &folder, const QString &name, const QByteArray &rtf)
{
    // A slash in the name would reach into another folder, so such names are refused.
    if (folder.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')) || !QDir().mkpath(folder))
        return false;
    return byteio::writeFileAtomically(fileOf(folder, name), rtf);
}

bool remove(const QString &folder, const QString &name)
{
    QFile file(fileOf(folder, name));
    // A file that is already gone counts as removed.
    return !file.exists() || file.remove();
}

} // namespace templates
