#pragma once

#include <QMap>
#include <QString>

// The definitions that come with the program, put into the user's
// highlighter folder on the first start, and the extensions they serve.
namespace definitions {

// Copies every shipped definition the folder does not have yet; returns how
// many were written.
int install(const QString &folder);
// Extension (without its dot) to definition, for the shipped definitions.
QMap<QString, QString> defaultExtensions();

} // namespace definitions
