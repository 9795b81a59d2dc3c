/*
 * Builds the browser preview's path, text and bytes, and recognises the preview by file name in
 * any location the web view shows.
 */
#include "PreviewFile.h"

#include "common/CodePage.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace previewfile {

QString pathFor(const QString &documentPath, bool untitled, const QString &tempFolder)
{
    const QString folder = untitled ? tempFolder : QFileInfo(documentPath).absolutePath();
    return QDir(folder).filePath(QLatin1String(kName));
}

QString page(const QString &plainText)
{
    QString text = plainText;
    // Turning CR LF into LF first keeps existing pairs from becoming CR CR LF in the next replace.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\n', QLatin1String("\r\n"));
    return text + u' ';
}

QByteArray bytes(const QString &plainText)
{
    return codepage::toCodePageOrReferences(page(plainText));
}

bool isPreview(const QString &location)
{
    const QUrl url(location);
    // A file URL gives its local path, a string without a scheme is taken as a path, and any other
    // URL gives its path part.
    const QString path = url.isLocalFile() ? url.toLocalFile() : (url.scheme().isEmpty() ? location : url.path());
    return QFileInfo(path).fileName().compare(QLatin1String(kName), Qt::CaseInsensitive) == 0;
}

} // namespace previewfile
