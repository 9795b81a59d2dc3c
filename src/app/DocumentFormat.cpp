/*
 * Picks a document format from a file name's extension, ignoring case.
 */
#include "DocumentFormat.h"

#include <QFileInfo>

DocumentFormat FormatFromExtension(const QString &fileName)
{
    // suffix() is what follows the last dot, so "x.old.rtf" is RTF and a name without a dot is
    // TXT.
    const QString ext = QFileInfo(fileName).suffix();
    if (ext.compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0)
        return DocumentFormat::RTF;
    if (ext.compare(QLatin1String("etf"), Qt::CaseInsensitive) == 0)
        return DocumentFormat::ETF;
    if (ext.compare(QLatin1String("doc"), Qt::CaseInsensitive) == 0)
        return DocumentFormat::DOC;
    return DocumentFormat::TXT;
}
