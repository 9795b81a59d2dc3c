#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class QIODevice;

// The Enhanced Text Format container: a mode byte, then the stored image for
// that mode. The plain image is a 16-byte header (two reserved words, the body
// offset, 0xFFFFFFFF) followed by the RTF body, which runs to the end.
namespace etf {

enum Mode : quint8 {
    Plain = 0,
    Compressed = 1,
    Encrypted = 2,
    CompressedEncrypted = 3,
};
constexpr quint8 NewDocumentMode = Compressed;
constexpr int HeaderLength = 16;

inline bool isCompressed(quint8 mode) { return mode & 1; }
inline bool isEncrypted(quint8 mode) { return mode & 2; }

// Asked for the passphrase of an encrypted file; an empty answer abandons the
// open without a message.
using PassphrasePrompt = std::function<QByteArray()>;

struct ReadResult
{
    enum Status {
        Loaded,
        Abandoned,        // the passphrase prompt was cancelled
        WrongPassphrase,  // digest mismatch: "Invalid passphrase! Access denied!"
        Unsupported,      // mode above 3, or too damaged to hold the layout
        DecompressFailed, // bzip2 reported "error %d"
        ReadFailed,       // the file could not be read
        TooLarge,         // the compressed body unpacks beyond bodyLimit()
    };
    Status status = Loaded;
    quint8 mode = 0;
    QByteArray passphrase; // the one entered, for modes 2 and 3
    QByteArray body;       // the RTF body
    bool truncated = false; // compressed data ended early; body holds what came out
    QString message;        // the text to report, empty for Loaded and Abandoned

    bool ok() const { return status == Loaded; }
};

// The most a compressed file may unpack to: 1 GiB, or a sixteenth of the
// machine's memory when that is less. No real document comes near it, while
// a file of a few kilobytes can claim gigabytes and take the memory of the
// program, and every unsaved document with it.
qint64 bodyLimit();

// Reads a whole ETF image (mode byte first). fileName fills the messages. A
// compressed image that unpacks to more than `limit` bytes is refused.
ReadResult readEtf(const QByteArray &file, const QString &fileName, const PassphrasePrompt &prompt,
                   qint64 limit = bodyLimit());
ReadResult readEtfFile(const QString &path, const PassphrasePrompt &prompt);

// Builds the file image for a mode. Returns false (with a message) when an
// encrypted mode comes without a passphrase or the mode is not 0 to 3.
bool buildEtf(quint8 mode, const QByteArray &passphrase, const QByteArray &body, QByteArray &out,
              QString *error = nullptr);
// Writes the file image to a device.
bool writeEtf(QIODevice &dest, quint8 mode, const QByteArray &passphrase, const QByteArray &body,
              QString *error = nullptr);
// Writes a file completely and then replaces the old one; on failure the old
// file is untouched and the message is "%s\r\nCannot save the document!".
bool writeEtfFile(const QString &path, quint8 mode, const QByteArray &passphrase, const QByteArray &body,
                  QString *error = nullptr);

} // namespace etf
