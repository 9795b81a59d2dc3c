/*
 * Builds the caption and text rows of the program's own properties window from QFileInfo,
 * QMimeDatabase and QLocale. describe gathers the rows in display order and uses permissionText
 * and sizeText for two of them. Each call reads the file system afresh, so a vanished path gives
 * "---------" and "unknown" dates rather than an error.
 */
#include "FileProperties.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

namespace fileproperties {

QString permissionText(const QString &path)
{
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
    // The nine bits run in ls order: owner, then group, then others. A clear bit shows as '-', so
    // owner read and write plus group read gives "rw-r-----".
    const QPair<QFileDevice::Permission, char> bits[] = {
        {QFileDevice::ReadOwner, 'r'}, {QFileDevice::WriteOwner, 'w'}, {QFileDevice::ExeOwner, 'x'},
        {QFileDevice::ReadGroup, 'r'}, {QFileDevice::WriteGroup, 'w'}, {QFileDevice::ExeGroup, 'x'},
        {QFileDevice::ReadOther, 'r'}, {QFileDevice::WriteOther, 'w'}, {QFileDevice::ExeOther, 'x'},
    };
    QString text;
    for (const auto &[bit, letter] : bits)
        text += (p & bit) ? QLatin1Char(letter) : QLatin1Char('-');
    return text;
}

QString sizeText(qint64 bytes)
{
    // Grouped the way the user reads numbers.
    const QString plain = QLocale().toString(bytes);
    // Below 1024 a formatted size would only repeat the count, so 512 gives "512 bytes". From 1024
    // on, the locale's short size is followed by the grouped byte count in brackets.
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(plain);
    return QStringLiteral("%1 (%2 bytes)").arg(QLocale().formattedDataSize(bytes), plain);
}

QList<QPair<QString, QString>> describe(const QString &path)
{
    const QFileInfo info(path);
    QList<QPair<QString, QString>> rows;
    // A root path such as "/" has no file name, so the path itself stands as the name.
    rows.append({QStringLiteral("Name:"), info.fileName().isEmpty() ? path : info.fileName()});
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    rows.append({QStringLiteral("Kind:"), QStringLiteral("%1 (%2)").arg(type.comment(), type.name())});
    rows.append({QStringLiteral("Location:"), QDir::toNativeSeparators(info.absolutePath())});
    if (info.isDir()) {
        // Hidden and system entries are counted, but "." and ".." are not. A folder that cannot be
        // read shows 0 items.
        const int count = int(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size());
        rows.append({QStringLiteral("Contents:"), QStringLiteral("%1 items").arg(QLocale().toString(count))});
    } else {
        rows.append({QStringLiteral("Size:"), sizeText(info.size())});
    }
    // An invalid time, such as a birth time the file system does not record, shows as "unknown".
    const auto when = [](const QDateTime &t) {
        return t.isValid() ? QLocale().toString(t.toLocalTime(), QLocale::LongFormat) : QStringLiteral("unknown");
    };
    rows.append({QStringLiteral("Created:"), when(info.birthTime())});
    rows.append({QStringLiteral("Modified:"), when(info.lastModified())});
    rows.append({QStringLiteral("Accessed:"), when(info.lastRead())});
    rows.append({QStringLiteral("Owner:"), QStringLiteral("%1, group %2").arg(info.owner(), info.group())});
    rows.append({QStringLiteral("Permissions:"), permissionText(path)});
    return rows;
}

} // namespace fileproperties
