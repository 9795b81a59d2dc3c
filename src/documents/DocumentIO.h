#pragma once

#include "DocumentFormat.h"
#include "editor/TextFile.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QTextDocument;
namespace converters {
struct Imported;
}

// Reading a file into a document and writing a document to a file in each of
// the four formats, exactly as Open and Save do; the command line's
// conversions go through the same two functions.
namespace docio {

struct Prompts
{
    // The passphrase of an encrypted file; empty abandons the open.
    std::function<QByteArray()> passphrase;
    // The encoding of a text file when "Encoding" says to ask; -1 cancels.
    std::function<int(bool reading)> encoding;
    // The text holds characters the file's 8-bit encoding has no byte for:
    // 1 writes it as UTF-8, 0 writes substitutes in the encoding, -1 cancels
    // the save. Without a question it is written as UTF-8.
    std::function<int(const QString &file, int encoding)> unfitCharacters;
};

struct ReadResult
{
    enum Status {
        Loaded,
        Abandoned, // an encrypted file not opened: the receiving window goes
        Failed,    // the file could not be read into the document
    };
    Status status = Loaded;
    QString message;        // empty when nothing is to be said
    bool warning = false;   // a warning rather than an error
    quint8 etfMode = 1;     // what an ETF file was stored as
    QByteArray passphrase;  // the one entered for it
    // How a text file was stored, for writing it back the same way.
    std::optional<textfile::Format> textFormat;
    // The file ends before the document does (compressed data or RTF cut
    // short): what was read is only part of it.
    bool partial = false;
    bool ok() const { return status == Loaded; }
};

// What a file holds, ready for the editor's stream-in: RTF or plain text
// bytes, and the encoding plain text is in. Converters' output arrives as RTF.
struct Fetched : ReadResult
{
    QByteArray data;   // wiped by the caller once streamed in
    bool rtf = true;   // stream in as rich text (falling back to plain text)
    int encoding = 4;  // of plain text
};

Fetched fetch(const QString &path, DocumentFormat format, int encoding, const Prompts &prompts = {});

// Through a named converter (Tools > Import); spreadsheets' tables arrive as
// RTF too. Not ok when the converter does not take the file.
Fetched importWith(const QString &path, const QString &converterName);
// What a converter's run delivered, as importWith gives it; `encoding` is
// the "Encoding" setting, as fetch takes it.
Fetched fromImported(const converters::Imported &imported, int encoding = 4);

// fetch, then the stream-in into a document without a window.
ReadResult read(QTextDocument &document, const QString &path, DocumentFormat format, int encoding,
                const Prompts &prompts = {});

struct WriteOptions
{
    // A text file in a known format (the one it was read in) is written in
    // it; otherwise in "Encoding" with LF line ends.
    std::optional<textfile::Format> textFormat;
    int encoding = 4;
    quint8 etfMode = 1;
    QByteArray passphrase;
};

// Writes the document completely, then puts it in place of the old file.
// False with the message to show; the old file is untouched then. A text
// file's format as written goes to writtenAs.
bool write(const QTextDocument &document, const QString &path, DocumentFormat format, const WriteOptions &options,
           const Prompts &prompts, QString *message, textfile::Format *writtenAs = nullptr);

} // namespace docio
