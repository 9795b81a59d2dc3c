#pragma once

#include <QByteArray>
#include <QString>

// Foreign word-processor and spreadsheet formats through LibreOffice run
// headless. A converter is known by the name the menus use ("Word 97-2002",
// "WordPerfect 5.x" ...); it accepts a file only when the file's signature is
// of its kind, so the fallbacks between converters keep their meaning.
namespace converters {

struct Imported
{
    bool ok = false;
    bool html = false; // spreadsheets come back as HTML tables, documents as RTF
    QByteArray data;
};

// The LibreOffice program, or empty when none is installed.
QString officeProgram();

// Whether a file carries the signature the named converter reads.
bool isFormatCorrect(const QString &path, const QString &converterName);
// Whether the named converter reads spreadsheets (their tables come as HTML).
bool readsSpreadsheets(const QString &converterName);
// Whether the named converter can write: only the Word converters can.
bool hasWriter(const QString &converterName);

// A TConversion run to its end, for windowless work.
Imported importFile(const QString &path, const QString &converterName);

// Writes the RTF through the named converter: complete, then in place of the
// old file. The Word converters write Word 97-2003 .doc; there is no writer
// for WordPerfect.
bool exportFile(const QString &path, const QString &converterName, const QByteArray &rtf);

// The document language handed to a converter is always US English: the
// first \deflang gets the argument 1033.
QByteArray withEnglishDeflang(const QByteArray &rtf);

// Starts LibreOffice Writer on a new, unsaved copy of the RTF. The copy is
// kept in this run's private folder, which goes when the program ends. False
// when LibreOffice is missing or does not start.
bool openCopyInWriter(const QByteArray &rtf, const QString &title);

// How long one conversion may take before it is stopped (milliseconds).
void setTimeout(int milliseconds);
int timeout();

} // namespace converters
