#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Document templates: "*.etm" files of RTF in the templates folder, named by
// their file name without ".etm"; "Normal" starts every new document.
namespace templates {

// The names in the folder's listing order (by name).
QStringList list(const QString &folder);
QString fileOf(const QString &folder, const QString &name);
// Creates the folder when needed and writes the template completely before
// it replaces an older one.
bool save(const QString &folder, const QString &name, const QByteArray &rtf);
// Deletes the template's file; false when it is there and stays.
bool remove(const QString &folder, const QString &name);

} // namespace templates
