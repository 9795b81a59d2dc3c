/*
 * Loads and saves whole QTextDocuments as RTF or plain text. RTF goes through RtfReader and
 * RtfWriter, and plain text through the plaintext decode/encode helpers. Each RTF path uses the
 * code page that codepage::ansiCodePage() returns.
 */
#include "DocumentStreams.h"

#include "PlainText.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "common/CodePage.h"

#include <QTextDocument>

namespace docstream {

LoadResult load(QTextDocument &document, const QByteArray &data, Format format, int textEncoding)
{
    LoadResult r;
    // RTF is tried when asked for or when the bytes look like RTF, so a Text request on RTF data
    // still reads as RTF. A failed RTF read falls through to plain text, with readAs Text.
    if (format == Format::Rtf || RtfReader::looksLikeRtf(data)) {
        RtfReader reader;
        reader.setDefaultCodePage(codepage::ansiCodePage());
        if (reader.read(data, document)) {
            r.readAs = Format::Rtf;
            r.partial = reader.endedEarly();
            return r;
        }
    }
    // Not RTF: read as plain text, which cannot fail.
    plaintext::importText(document, plaintext::decode(data, textEncoding));
    r.readAs = Format::Text;
    return r;
}

QByteArray save(const QTextDocument &document, Format format, int textEncoding)
{
    if (format == Format::Rtf) {
        RtfWriter writer;
        writer.setCodePage(codepage::ansiCodePage());
        return writer.write(document);
    }
    return plaintext::encode(plaintext::exportText(document), textEncoding);
}

QByteArray savePlainAsRtf(const QString &text, const QList<RtfWriter::Span> &spans)
{
    // A fresh document gives the writer the same defaults as one that load() filled from plain
    // text.
    QTextDocument shape; // the defaults of a document made by load()
    RtfWriter writer;
    writer.setCodePage(codepage::ansiCodePage());
    return writer.writePlainText(shape, text, spans);
}

} // namespace docstream
