/*
 * Builds the Document Properties rows from the caller's Facts plus figures taken from the document
 * itself. Word and character counts come from its plain text, and the size comes from saving it in
 * memory. Path and saved time come from the file system, and only when the path has a folder part.
 */
#include "DocumentProperties.h"

#include "editor/DocumentStreams.h"
#include "editor/PlainText.h"
#include "formats/Etf.h"
#include "textops/TextStatistics.h"

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

namespace docprops {

namespace {

QString typeName(DocumentFormat format)
{
    switch (format) {
    case DocumentFormat::RTF: return QStringLiteral("Rich Text Format");
    case DocumentFormat::TXT: return QStringLiteral("ASCII File");
    case DocumentFormat::ETF: return QStringLiteral("Enhanced Text Format");
    case DocumentFormat::DOC: return QStringLiteral("Word Document");
    }
    return QString();
}

// Any mode other than Plain, Compressed and Encrypted reads as compressed and encrypted.
QString storageName(quint8 mode)
{
    switch (mode) {
    case etf::Plain: return QStringLiteral("Plain");
    case etf::Compressed: return QStringLiteral("Compressed");
    case etf::Encrypted: return QStringLiteral("Encrypted");
    default: return QStringLiteral("Compressed and encrypted");
    }
}

QString yesNo(bool b)
{
    return b ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

QString notSaved()
{
    return QStringLiteral("N/A (Not Saved)");
}

Rows rows(const QTextDocument &document, const Facts &f)
{
    const QString folder = QFileInfo(f.path).path();
    // A path without a slash, such as "Untitled", counts as never saved, so both Path and Saved
    // show notSaved().
    const bool hasFolder = f.path.contains(u'/');
    const QString text = plaintext::documentText(document);
    const textstats::Counts counts = textstats::count(text);
    // As large as the editor would stream it out, not the file on disk.
    const qint64 size = docstream::save(document,
                                        f.format == DocumentFormat::TXT ? docstream::Format::Text
                                                                        : docstream::Format::Rtf,
                                        f.textEncoding)
                            .size();
    const QFileInfo file(f.path);
    Rows r;
    // The folder gets a trailing separator in native form; for example, "C:/docs/a.rtf" shows
    // "C:\docs\" on Windows.
    r += {QStringLiteral(" Path: "), hasFolder ? QDir::toNativeSeparators(folder + u'/') : notSaved()};
    r += {QStringLiteral(" Name: "), file.fileName()};
    r += {QStringLiteral(" Type: "), typeName(f.format)};
    if (f.format == DocumentFormat::ETF)
        r += {QStringLiteral(" Storage: "), storageName(f.etfMode)};
    // Embedded objects are detected by the object replacement character in the raw text.
    r += {QStringLiteral(" Objects: "), yesNo(document.toRawText().contains(QChar::ObjectReplacementCharacter))};
    r += {QStringLiteral(" File Size: "), QString::number(size) + QStringLiteral(" bytes")};
    // The date appears only while the file exists, so a file removed after saving also reads as
    // not saved.
    r += {QStringLiteral(" Saved: "), hasFolder && file.exists()
                                          ? file.lastModified().toString(QStringLiteral("dd.MM.yyyy  h:mm"))
                                          : notSaved()};
    r += {QStringLiteral(" Modified: "), yesNo(f.modified)};
    // Lines and pages are taken from the caller as given; words and both character totals come
    // from the counts of the document text.
    r += {QStringLiteral(" Total Lines: "), QString::number(f.lines)};
    r += {QStringLiteral(" Total Words: "), QString::number(counts.words)};
    r += {QStringLiteral(" Total Characters: "), QString::number(counts.charactersWithoutSpaces())};
    r += {QStringLiteral(" Total Characters and Spaces: "), QString::number(counts.length)};
    r += {QStringLiteral(" Total Pages: "), QString::number(f.pages)};
    return r;
}

} // namespace docprops
