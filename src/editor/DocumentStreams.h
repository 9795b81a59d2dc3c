#pragma once

#include <QByteArray>
#include <QString>

#include "RtfWriter.h"

class QTextDocument;

// Whole documents in and out of byte streams, in rich text (RTF) or plain
// text. Reading falls back to the other format when the data is not in the
// one asked for, as the editor's stream-in does.
namespace docstream {

enum class Format { Rtf, Text };

struct LoadResult
{
    bool ok = true;
    Format readAs = Format::Rtf; // the format the data was finally read in
    QString error;               // "Failed to Load Stream"
    bool partial = false;        // RTF that ends inside its groups: cut short
};

LoadResult load(QTextDocument &document, const QByteArray &data, Format format, int textEncoding);
QByteArray save(const QTextDocument &document, Format format, int textEncoding);

// What load(Text) and then save(Rtf) give for plain text data with character
// formats merged over spans of its text, without building the document; empty
// when the data is rich text or holds characters only a document can place
// (the caller then builds it). text: the data decoded, line ends as LF.
QByteArray savePlainAsRtf(const QString &text, const QList<RtfWriter::Span> &spans);

} // namespace docstream
