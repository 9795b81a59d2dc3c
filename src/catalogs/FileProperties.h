#pragma once

#include <QList>
#include <QPair>
#include <QString>

// What our own properties window shows of a path when no file manager shows
// its own: name, kind, location, size, dates, owner and permissions, each a
// caption and its text.
namespace fileproperties {

QList<QPair<QString, QString>> describe(const QString &path);

// "rwxr-x---" for the owner, the group and the others.
QString permissionText(const QString &path);
// "1,234 bytes" or "1.2 MB (1,234,567 bytes)".
QString sizeText(qint64 bytes);

} // namespace fileproperties
