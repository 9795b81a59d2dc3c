/*
 * Formats the status panel, Undo/Redo and tab texts from plain values, and maps a default
 * extension to a save format. Each function depends only on its arguments.
 */
#include "DocumentStatus.h"

#include <QtMath>

namespace docstatus {

QString lineAndColumn(int line, int column)
{
    return QStringLiteral("Line: %1   Col: %2").arg(line, 3).arg(column, 3);
}

QString loadProgress(qint64 read, qint64 total)
{
    if (total <= 0)
        return QString();
    // For example, 512 of 2048 bytes gives 25.0 and "Complete 25%".
    return QStringLiteral("Complete %1%").arg(qRound64(double(read) / double(total) * 100.0));
}

QString undoName(int kind)
{
    static const char *const names[] = {"None", "typing", "delete", "drag and drop", "cut", "paste"};
    // Negative and too-large kinds fall back to index 0, "None".
    return QString::fromLatin1(kind >= 0 && kind < 6 ? names[kind] : names[0]);
}

QString undoCaption(int kind)
{
    return QStringLiteral("&Undo ") + undoName(kind);
}

QString redoCaption(int kind)
{
    return QStringLiteral("&Redo ") + undoName(kind);
}

QString insertPanel(bool insertMode)
{
    return insertMode ? QStringLiteral("Insert") : QStringLiteral("Overwrite");
}

QString modifiedPanel(bool modified)
{
    return modified ? QStringLiteral("Modified") : QString();
}

int documentTabImage(bool modified)
{
    return modified ? 106 : 105;
}

DocumentFormat formatFromDefaultExt(const QString &defaultExt)
{
    // Upper-casing makes "rtf", "Rtf" and "RTF" equal; an empty value gives TXT.
    const QString ext = defaultExt.toUpper();
    if (ext == QLatin1String("RTF"))
        return DocumentFormat::RTF;
    if (ext == QLatin1String("ETF"))
        return DocumentFormat::ETF;
    if (ext == QLatin1String("DOC"))
        return DocumentFormat::DOC;
    return DocumentFormat::TXT;
}

} // namespace docstatus
