#pragma once

#include <QString>
#include <QStringList>

// The search box's drop-down list: a text joins it only when it does not
// occur anywhere in the entries already there, so a part of an earlier
// entry is never added on its own.
namespace searchhistory {

// True when `text` was added at the end of `entries`.
bool add(QStringList &entries, const QString &text);

} // namespace searchhistory
