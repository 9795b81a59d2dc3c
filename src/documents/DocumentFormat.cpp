/*
 * Maps a file name's extension to one of the four document formats, and turns the "text|patterns"
 * filter strings into the entry list a file dialog takes. The pair order of kOpenFilter and
 * kSaveFilter fixes the filter indices that the Open and Save As rules decide by.
 */
#include "DocumentFormat.h"

#include <QFileInfo>

DocumentFormat FormatFromExtension(const QString &fileName)
{
    // suffix() is the part after the last dot, so "notes.old.RTF" gives "RTF" and opens as RTF; a
    // name without a dot has an empty suffix and falls through to TXT.
    const QString ext = QFileInfo(fileName).suffix();
    if (ext.compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0)
        return DocumentFormat::RTF;
    if (ext.compare(QLatin1String("etf"), Qt::CaseInsensitive) == 0)
        return DocumentFormat::ETF;
    if (ext.compare(QLatin1String("doc"), Qt::CaseInsensitive) == 0)
        return DocumentFormat::DOC;
    return DocumentFormat::TXT;
}

const QString kOpenFilter = QStringLiteral(
    "All Supported Formats|*.rtf;*.txt;*.etf;*.ini;*.log;*.bat;*.me;*.inf;*.diz;*.htm;*.html;*.doc;*.shtml;*.shtm;*.css|"
    "Rich Text Format (*.rtf)|*.rtf|Text Files (*.txt)|*.txt|Enhanced Text Format (*.etf)|*.etf|"
    "Microsoft Word (*.doc)|*.doc|All Files (*.*)|*.*");
const QString kSaveFilter = QStringLiteral(
    "Rich Text Format (*.rtf)|*.rtf|Text Files (*.txt)|*.txt|Enhanced Text Format (*.etf)|*.etf|"
    "Microsoft Word (*.doc)|*.doc|All Files (*.*)|*.*");

QStringList dialogFilters(const QString &pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList result;
    // Parts are taken two at a time and a trailing text with no pattern part is dropped;
    // kSaveFilter's ten parts give five entries.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        QStringList patterns;
        for (const QString &p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << (p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed());
        // The text's own "(*.x)" would be read as the patterns: replace it.
        const int paren = text.indexOf(QLatin1String(" ("));
        // For example, "All Files (*.*)" is cut back to "All Files" and rebuilt as "All Files
        // (*)"; text that starts with " (" is kept whole because paren must be above 0.
        if (paren > 0 && text.endsWith(QLatin1Char(')')))
            text.truncate(paren);
        result << QStringLiteral("%1 (%2)").arg(text, patterns.join(QLatin1Char(' ')));
    }
    return result;
}
