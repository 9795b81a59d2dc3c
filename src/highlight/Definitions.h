#pragma once

#include <QMap>
#include <QString>

// The definitions that come with the program, put into the user's
// highlighter folder on the first start, and the extensions they serve.
namespace definitions {

// Copies every shipped definition the folder does not have yet; returns how
// many were written.
int install(const QString &folder);
// The shipped copy of a definition by its file name ("cpp.syn"), as a path
// QFile opens; empty when none is shipped under that name.
QString shipped(const QString &name);
// Extension (without its dot) to definition, for the shipped definitions.
QMap<QString, QString> defaultExtensions();

} // namespace definitions
