/*
 * Reads and writes a QTextDocument in the four document formats. read first checks that the path
 * is a file. It then sends ETF to the encrypted reader, tries the Word import for DOC, and
 * otherwise streams the file's bytes in as text or rich text. write streams the document out as
 * text or RTF, and hands the RTF to the ETF writer or to the Word export. An encoding of
 * plaintext::Ask goes to the prompts' encoding question, or becomes UTF-8 when there is none; a
 * negative answer abandons a read or cancels a text write.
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

// Callers treat a negative result as a cancelled question.
int resolveEncoding(int encoding, bool reading, const Prompts &prompts)
{
    if (encoding != plaintext::Ask)
        return encoding;
    return prompts.encoding ? prompts.encoding(reading) : int(plaintext::Utf8);
}

ReadResult failed(const QString &message)
{
    ReadResult r;
    r.status = ReadResult::Failed;
    r.message = message;
    return r;
}

// A default ReadResult stands for success; any loader failure gets the one generic stream message.
ReadResult streamIn(QTextDocument &document, const QByteArray &data, docstream::Format format, int encoding)
{
    if (!docstream::load(document, data, format, encoding).ok)
        return failed(msg::failedToLoadStream());
    return {};
}

ReadResult readEtf(QTextDocument &document, const QString &path, const Prompts &prompts)
{
    // The reader gets the passphrase through this callback; with no prompt it gets an empty array.
    etf::ReadResult r = etf::readEtfFile(path, [&prompts] {
        return prompts.passphrase ? prompts.passphrase() : QByteArray();
    });
    ReadResult out;
    if (!r.ok()) {
        // An unreadable ETF is Abandoned, not Failed, and only a wrong passphrase makes it a
        // warning.
        out.status = ReadResult::Abandoned;
        out.message = r.message;
        out.warning = r.status == etf::ReadResult::WrongPassphrase;
        wipe(r.passphrase);
        return out;
    }
    // The decrypted body is RTF in UTF-8; it is wiped whether or not loading worked.
    out = streamIn(document, r.body, docstream::Format::Rtf, plaintext::Utf8);
    wipe(r.body);
    if (!out.ok()) {
        wipe(r.passphrase);
        return out;
    }
    // Mode and passphrase go back to the caller, matching the fields WriteOptions takes for
    // writing ETF.
    out.etfMode = r.mode;
    out.passphrase = r.passphrase;
    wipe(r.passphrase);
    return out;
}

} // namespace

ReadResult read(QTextDocument &document, const QString &path, DocumentFormat format, int encoding,
                const Prompts &prompts)
{
    // A missing path or a folder fails before any format is tried.
    if (!QFileInfo(path).isFile())
        return failed(msg::withPath(msg::documentNotFound(), path));
    if (format == DocumentFormat::ETF)
        return readEtf(document, path, prompts);

    if (format == DocumentFormat::DOC) {
        // "Word 6.0/95" and "Word 97-2002" are one LibreOffice import that
        // takes both kinds: a second try would only repeat the first.
        const converters::Imported imported = converters::importFile(path, QStringLiteral("Word 6.0/95"));
        // When the import fails, the bytes are read below and loaded as RTF.
        if (imported.ok)
            return streamIn(document, imported.data, docstream::Format::Rtf, plaintext::Utf8);
    }
    QByteArray data;
    QString why;
    if (!byteio::readFile(path, data, &why))
        return failed(msg::withPath(msg::documentNotFound(), path));
    if (format == DocumentFormat::TXT) {
        const int chosen = resolveEncoding(encoding, true, prompts);
        // A cancelled encoding question abandons the read with no message.
        if (chosen < 0) {
            ReadResult r;
            r.status = ReadResult::Abandoned;
            return r;
        }
        return streamIn(document, data, docstream::Format::Text, chosen);
    }
    // RTF, and a DOC that no converter took: rich text, else plain text.
    return streamIn(document, data, docstream::Format::Rtf, encoding == plaintext::Ask ? int(plaintext::Utf8) : encoding);
}

bool write(const QTextDocument &document, const QString &path, DocumentFormat format, const WriteOptions &options,
           const Prompts &prompts, QString *message)
{
    // Sets *message when one is asked for and returns false, so each failure is a single return.
    auto fail = [message](const QString &text) {
        if (message)
            *message = text;
        return false;
    };
    switch (format) {
    case DocumentFormat::RTF:
    case DocumentFormat::TXT: {
        int encoding = options.encoding;
        if (format == DocumentFormat::TXT) {
            // Only TXT asks; RTF passes options.encoding to the stream as it is.
            encoding = resolveEncoding(options.encoding, false, prompts);
            if (encoding < 0)
                return fail(QString()); // the question was cancelled: nothing to say
        }
        const docstream::Format stream = format == DocumentFormat::TXT ? docstream::Format::Text : docstream::Format::Rtf;
        if (!byteio::writeFileAtomically(path, docstream::save(document, stream, encoding)))
            return fail(msg::withPath(msg::cannotSaveDocument(), path));
        return true;
    }
    case DocumentFormat::ETF: {
        QByteArray rtf = docstream::save(document, docstream::Format::Rtf, options.encoding);
        QString why;
        const bool ok = etf::writeEtfFile(path, options.etfMode, options.passphrase, rtf, &why);
        // The plain RTF is wiped after encryption, whether or not the write succeeded.
        wipe(rtf);
        // Returns true on success, otherwise records the ETF writer's own reason.
        return ok || fail(why);
    }
    case DocumentFormat::DOC: {
        const QByteArray rtf = docstream::save(document, docstream::Format::Rtf, options.encoding);
        // Uses the same filter as reading; a failure gives the converter message without the path.
        if (!converters::exportFile(path, QStringLiteral("Word 6.0/95"), rtf))
            return fail(msg::converterError());
        return true;
    }
    }
    // Reached only for a value outside the enum's four formats.
    return fail(msg::withPath(msg::cannotSaveDocument(), path));
}

} // namespace docio
