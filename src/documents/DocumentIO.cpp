/*
 * Loads a file's bytes for the editor and writes a document back, branching on format. fetch reads
 * ETF through the passphrase-taking reader, tries a converter import for DOC before falling back
 * to the raw bytes, and resolves and detects the encoding for TXT. read then streams those bytes
 * into a QTextDocument. write does the reverse for each format, through an atomic file replace,
 * the ETF writer or a converter export.
 */
#include "DocumentIO.h"

#include "Converters.h"
#include "common/ByteIO.h"
#include "common/Messages.h"
#include "common/Wipe.h"
#include "editor/DocumentStreams.h"
#include "editor/PlainText.h"
#include "formats/Etf.h"

#include <QFileInfo>
#include <QTextDocument>

namespace docio {

namespace {

int resolveEncoding(int encoding, bool reading, const Prompts &prompts)
{
    // Only Ask consults the prompt, and UTF-8 is used when there is no prompt; a negative answer
    // passes through unchanged and means cancel to both callers.
    if (encoding != plaintext::Ask)
        return encoding;
    return prompts.encoding ? prompts.encoding(reading) : int(plaintext::Utf8);
}

Fetched failed(const QString &message)
{
    Fetched r;
    r.status = ReadResult::Failed;
    r.message = message;
    return r;
}

Fetched fetchEtf(const QString &path, const Prompts &prompts)
{
    etf::ReadResult r = etf::readEtfFile(path, [&prompts] {
        return prompts.passphrase ? prompts.passphrase() : QByteArray();
    });
    Fetched out;
    if (!r.ok()) {
        // Every ETF read failure becomes Abandoned rather than Failed, and a wrong passphrase is
        // flagged as a warning. The passphrase and any partial body are wiped before returning.
        out.status = ReadResult::Abandoned;
        out.message = r.message;
        out.warning = r.status == etf::ReadResult::WrongPassphrase;
        wipe(r.passphrase);
        wipe(r.body);
        return out;
    }
    out.data = std::move(r.body);
    out.partial = r.truncated;
    out.etfMode = r.mode;
    // The result gets its own copy of the passphrase before the reader's copy is wiped.
    out.passphrase = r.passphrase;
    wipe(r.passphrase);
    return out;
}

// The encoding a document's plain text is taken in before anything asks.
int textEncoding(int encoding)
{
    return encoding == plaintext::Ask ? int(plaintext::Utf8) : encoding;
}

} // namespace

Fetched fetch(const QString &path, DocumentFormat format, int encoding, const Prompts &prompts)
{
    if (!QFileInfo(path).isFile())
        return failed(msg::withPath(msg::documentNotFound(), path));
    if (format == DocumentFormat::ETF)
        return fetchEtf(path, prompts);

    Fetched out;
    // This is set ahead of the branches so that RTF data and converted DOC data also carry an
    // encoding for a plain-text fallback; Ask becomes UTF-8.
    out.encoding = textEncoding(encoding);
    if (format == DocumentFormat::DOC) {
        // "Word 6.0/95" and "Word 97-2002" are one LibreOffice import that
        // takes both kinds: a second try would only repeat the first.
        const converters::Imported imported = converters::importFile(path, QStringLiteral("Word 6.0/95"));
        // When the import fails, the file's own bytes are read below instead, with rtf left true.
        if (imported.ok) {
            out.data = imported.data;
            return out;
        }
    }
    QString why;
    if (!byteio::readFile(path, out.data, &why))
        return failed(msg::cannotReadDocument().arg(path, why));
    if (format == DocumentFormat::TXT) {
        out.rtf = false;
        // The question is asked only for TXT and only after a successful read. For example, a
        // prompt answering -1 wipes the bytes and returns Abandoned with an empty message.
        const int chosen = resolveEncoding(encoding, true, prompts);
        if (chosen < 0) {
            wipe(out.data);
            out.status = ReadResult::Abandoned;
            return out;
        }
        out.textFormat = textfile::detect(out.data, chosen);
        out.encoding = out.textFormat->encoding;
    }
    // RTF, and a DOC that no converter took: rich text, else plain text.
    return out;
}

Fetched importWith(const QString &path, const QString &converterName)
{
    return fromImported(converters::importFile(path, converterName));
}

Fetched fromImported(const converters::Imported &imported, int encoding)
{
    if (!imported.ok)
        return failed(msg::converterError());
    Fetched out;
    out.encoding = textEncoding(encoding);
    // HTML output is parsed into a scratch document and saved again as UTF-8 RTF, so the caller
    // always receives RTF bytes.
    if (imported.html) {
        QTextDocument table;
        table.setHtml(QString::fromUtf8(imported.data));
        out.data = docstream::save(table, docstream::Format::Rtf, plaintext::Utf8);
    } else {
        out.data = imported.data;
    }
    return out;
}

ReadResult read(QTextDocument &document, const QString &path, DocumentFormat format, int encoding,
                const Prompts &prompts)
{
    Fetched f = fetch(path, format, encoding, prompts);
    if (f.ok()) {
        const auto stream = f.rtf ? docstream::Format::Rtf : docstream::Format::Text;
        const docstream::LoadResult loaded = docstream::load(document, f.data, stream, f.encoding);
        // A failed stream-in turns Loaded into Failed; partial combines the reader's truncation
        // with the stream's own.
        if (!loaded.ok) {
            f.status = ReadResult::Failed;
            f.message = msg::failedToLoadStream();
        }
        f.partial = f.partial || loaded.partial;
    }
    // The bytes are wiped on every path; the returned value keeps only the ReadResult part,
    // without the data.
    wipe(f.data);
    return f;
}

bool write(const QTextDocument &document, const QString &path, DocumentFormat format, const WriteOptions &options,
           const Prompts &prompts, QString *message, textfile::Format *writtenAs)
{
    auto fail = [message](const QString &text) {
        if (message)
            *message = text;
        return false;
    };
    switch (format) {
    case DocumentFormat::RTF: {
        QString why;
        if (!byteio::writeFileAtomically(path, docstream::save(document, docstream::Format::Rtf, options.encoding), &why))
            return fail(msg::withReason(msg::withPath(msg::cannotSaveDocument(), path), why));
        return true;
    }
    case DocumentFormat::TXT: {
        textfile::Format stored;
        // A known stored format takes priority. Otherwise the encoding setting is resolved, and a
        // cancelled question fails with an empty message.
        if (options.textFormat) {
            stored = *options.textFormat;
        } else {
            const int encoding = resolveEncoding(options.encoding, false, prompts);
            if (encoding < 0)
                return fail(QString()); // the question was cancelled: nothing to say
            stored = textfile::forNewFile(encoding);
        }
        const QString text = plaintext::exportText(document);
        if (!textfile::fits(text, stored.encoding)) {
            // Without a prompt the answer is 1. An answer of 0 keeps the 8-bit encoding with
            // substitutes, while any positive answer switches to UTF-8 without a byte order mark.
            const int answer = prompts.unfitCharacters ? prompts.unfitCharacters(path, stored.encoding) : 1;
            if (answer < 0)
                return fail(QString());
            if (answer > 0) {
                stored.encoding = plaintext::Utf8;
                stored.bom = false;
            }
        }
        QString why;
        if (!byteio::writeFileAtomically(path, textfile::encode(text, stored), &why))
            return fail(msg::withReason(msg::withPath(msg::cannotSaveDocument(), path), why));
        // writtenAs receives the format actually written, including a switch to UTF-8, and only on
        // success.
        if (writtenAs)
            *writtenAs = stored;
        return true;
    }
    case DocumentFormat::ETF: {
        QByteArray rtf = docstream::save(document, docstream::Format::Rtf, options.encoding);
        QString why;
        const bool ok = etf::writeEtfFile(path, options.etfMode, options.passphrase, rtf, &why);
        wipe(rtf);
        // Returns true on success; otherwise fail sets the message and returns false. The RTF copy
        // is wiped first in both cases.
        return ok || fail(why);
    }
    case DocumentFormat::DOC: {
        const QByteArray rtf = docstream::save(document, docstream::Format::Rtf, options.encoding);
        if (!converters::exportFile(path, QStringLiteral("Word 6.0/95"), rtf))
            return fail(msg::converterError());
        return true;
    }
    }
    return fail(msg::withPath(msg::cannotSaveDocument(), path));
}

} // namespace docio
