#pragma once

#include <QString>
#include <QStringList>

// Mail addresses found in any text: every "@" with the run of address
// characters (letters, digits, "-", "." and "_") on both sides of it.
namespace addressharvest {

// Larger files are refused before they are read.
constexpr qint64 kMaxFileSize = 64LL * 1024 * 1024;

// In the order they stand; duplicates are kept.
QStringList addressesIn(const QString &text);

// The same for a file read as text. False with the reason when it cannot be
// read or is too large.
bool addressesInFile(const QString &path, QStringList *addresses, QString *error = nullptr);

} // namespace addressharvest
