#pragma once

#include <QByteArray>
#include <QString>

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
};

LoadResult load(QTextDocument &document, const QByteArray &data, Format format, int textEncoding);
QByteArray save(const QTextDocument &document, Format format, int textEncoding);

} // namespace docstream
