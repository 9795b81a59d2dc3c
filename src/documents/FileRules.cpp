/*
 * Maps dialog filter indices to formats and back, fits names to a filter's extension, chooses the
 * dialogs' start folder, and names, makes and removes backup and document files. Filter numbers
 * count the pairs of kOpenFilter and kSaveFilter from 1. makeBackup builds on backupName and
 * copies through byteio's read and atomic write.
 */
#include "FileRules.h"

#include "common/ByteIO.h"
#include "common/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace filerules {

DocumentFormat formatForOpenFilter(int filterIndex, const QString &fileName)
{
    switch (filterIndex) {
    case 2: return DocumentFormat::RTF;
    case 3: return DocumentFormat::TXT;
    case 4: return DocumentFormat::ETF;
    case 5: return DocumentFormat::DOC;
    // Indices 1, 6 and any unexpected value go by extension, so "a.etf" under "All Supported
    // Formats" opens as ETF.
    default: return FormatFromExtension(fileName);
    }
}

DocumentFormat formatForSaveFilter(int filterIndex, const QString &fileName)
{
    switch (filterIndex) {
    case 1: return DocumentFormat::RTF;
    case 2: return DocumentFormat::TXT;
    case 3: return DocumentFormat::ETF;
    case 4: return DocumentFormat::DOC;
    default: return FormatFromExtension(fileName);
    }
}

DocumentFormat formatForSaveSelectedFilter(int filterIndex, const QString &fileName)
{
    // Indices 2 to 5 go through the Save As table: 2 TXT, 3 ETF, 4 DOC, 5 by extension. Index 1
    // and anything else give RTF.
    return filterIndex >= 2 && filterIndex <= 5 ? formatForSaveFilter(filterIndex, fileName) : DocumentFormat::RTF;
}

int saveFilterFor(DocumentFormat format, const QString &proposedName)
{
    switch (format) {
    case DocumentFormat::RTF: return 1;
    case DocumentFormat::ETF: return 3;
    case DocumentFormat::DOC: return 4;
    case DocumentFormat::TXT: break;
    }
    // For example, "notes.log" gets 5, under which nameForSaveFilter leaves the name alone, while
    // "notes.txt" gets 2.
    const QString ext = QFileInfo(proposedName).suffix().toUpper();
    const bool known = ext == QLatin1String("RTF") || ext == QLatin1String("TXT") || ext == QLatin1String("ETF")
                       || ext == QLatin1String("DOC");
    return known ? 2 : 5;
}

QString nameForSaveFilter(const QString &name, int filterIndex)
{
    // Indices 1 to 4 select from this table counted from 1; for example, filter 3 turns "a.rtf"
    // into "a.etf".
    static const char *const extensions[] = {"rtf", "txt", "etf", "doc"};
    if (filterIndex < 1 || filterIndex > 4)
        return name;
    return withExtension(name, QLatin1String(extensions[filterIndex - 1]));
}

QString filterExtension(const QString &dialogFilter)
{
    const qsizetype open = dialogFilter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = dialogFilter.lastIndexOf(QLatin1Char(')'));
    // The last parentheses are used, so "Text Files (*.txt)" yields "*.txt"; without a "(...)"
    // group the result is empty.
    if (open < 0 || close < open)
        return {};
    const QString first =
        dialogFilter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    // Only the first pattern counts: "(*.htm *.html)" gives "htm". Both "*" and "*.*" give
    // nothing, the latter because its extension is a wildcard.
    if (!first.startsWith(QLatin1String("*.")))
        return {};
    const QString ext = first.mid(2);
    if (ext.isEmpty() || ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?'))
        || ext.contains(QLatin1Char('[')))
        return {};
    return ext;
}

QString withExtension(const QString &name, const QString &ext)
{
    if (ext.isEmpty() || name.isEmpty())
        return name;
    const QFileInfo info(name);
    QString base = name;
    // Only the last suffix is replaced: "a.tar.gz" with "zip" gives "a.tar.zip", while "readme"
    // gets ".zip" added.
    if (!info.suffix().isEmpty())
        base.chop(info.suffix().size() + 1);
    return base + QLatin1Char('.') + ext;
}

QString dialogStartFolder(const QString &documentFolder, const QString &activePath, const QString &lastFolder)
{
    if (!documentFolder.isEmpty() && QFileInfo(documentFolder).isDir())
        return QFileInfo(documentFolder).absoluteFilePath();
    // "Untitled" and other names without a folder have no place on disk.
    const QFileInfo active(activePath);
    if (!activePath.isEmpty() && active.isAbsolute() && QFileInfo(active.absolutePath()).isDir())
        return active.absolutePath();
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
        return lastFolder;
    return QDir::homePath();
}

QString backupName(const QString &path, int mode, const QString &backupFolder)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    QString withoutExt = path;
    if (!suffix.isEmpty())
        withoutExt.chop(suffix.size() + 1);
    // Examples for "/d/a.txt": mode 1 gives "/d/a.bak", mode 2 "/d/a.bak.txt", mode 3
    // "/d/a.txt.bak", and mode 4 with folder "/b" gives "/b/a.txt". Any other mode gives an empty
    // name.
    switch (mode) {
    case 1: return withoutExt + QLatin1String(".bak");
    case 2: return withoutExt + QLatin1String(".bak") + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    case 3: return path + QLatin1String(".bak");
    case 4: {
        QString folder = backupFolder;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        return folder + info.fileName();
    }
    default: return {};
    }
}

bool makeBackup(const QString &path, int mode, const QString &backupFolder, QString *error)
{
    const QString target = backupName(path, mode, backupFolder);
    // An unknown mode or a file not yet on disk is no error, because there is nothing to back up.
    if (target.isEmpty() || !QFileInfo::exists(path))
        return true;
    // Copied through a complete new file, so a failed copy keeps the old backup.
    QByteArray data;
    QString why;
    if (!byteio::readFile(path, data, &why) || !byteio::writeFileAtomically(target, data, &why)) {
        if (error)
            *error = QStringLiteral("%1\r\n%2").arg(target, why);
        return false;
    }
    return true;
}

bool deleteDocumentFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    {
        // What the file held is gone before the name is.
        QFile file(path);
        // If the file cannot be opened for writing, its contents stay and only the removal is
        // tried; the result reports the removal alone.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(msg::deletedFileText().toLatin1());
            file.close();
        }
    }
    return QFile::remove(path);
}

} // namespace filerules
