/*
 * Builds and reads ETF files. Writing wraps the body in the 16-byte plain image, then
 * bzip2-compresses it, seals it in an envelope, or does both, as the mode byte says. Mode 3
 * compresses first and seals the output without its "BZh9" signature. Reading undoes these steps
 * in reverse: it unseals, asking for the passphrase only once the data is long enough, restores
 * the signature, decompresses under a size limit, then takes the body from the offset in the
 * header. Buffers holding plain data are wiped as they are dropped.
 */
#include "Etf.h"

#include "Bzip2Stream.h"
#include "SealedEnvelope.h"
#include "common/ByteIO.h"
#include "common/Messages.h"
#include "common/Wipe.h"

#include <QBuffer>
#include <QFile>

#include <unistd.h>

namespace etf {

namespace {

// The signature that compressStream's output starts with at block size 9. Mode 3 stores the
// compressed data without it, and readEtf puts it back before decompressing.
const QByteArray kBzipMagic("BZh9", 4);

QByteArray plainImage(const QByteArray &body)
{
    QByteArray image;
    image.reserve(HeaderLength + body.size());
    byteio::appendLe32(image, 0);
    byteio::appendLe32(image, 0);
    // Writing always puts the body straight after the header. Readers take the offset from the
    // header instead, so a file may declare any offset up to its image size.
    byteio::appendLe32(image, HeaderLength);
    byteio::appendLe32(image, 0xFFFFFFFFu);
    image.append(body);
    return image;
}

bool compress(const QByteArray &in, QByteArray &out)
{
    // The buffer is opened read-only, so the cast is only there to satisfy QBuffer's non-const
    // constructor.
    QBuffer src(const_cast<QByteArray *>(&in));
    src.open(QIODevice::ReadOnly);
    QBuffer dst(&out);
    dst.open(QIODevice::WriteOnly);
    return bzip2::compressStream(src, dst).ok;
}

// Only status and message are set. The mode stays 0, and the passphrase and body stay empty unless
// the caller fills them in.
ReadResult fail(ReadResult::Status status, const QString &message)
{
    ReadResult r;
    r.status = status;
    r.message = message;
    return r;
}

} // namespace

bool buildEtf(quint8 mode, const QByteArray &passphrase, const QByteArray &body, QByteArray &out, QString *error)
{
    // Modes above 3 are refused before anything is built, so out is left as it was.
    if (mode > CompressedEncrypted) {
        if (error)
            *error = QStringLiteral("Unknown storage mode %1").arg(mode);
        return false;
    }
    if (isEncrypted(mode) && passphrase.isEmpty()) {
        // An encrypted mode never goes with an empty passphrase: the key would
        // be one that anybody can derive.
        if (error)
            *error = QStringLiteral("An encrypted document needs a passphrase.");
        return false;
    }
    QByteArray image = plainImage(body);
    out.clear();
    // The size is an estimate. Compressed modes guess a quarter of the image, and a larger output
    // simply grows the array.
    out.reserve(1 + (isCompressed(mode) ? image.size() / 4 : image.size()) + envelope::Overhead);
    // The mode byte comes first in every mode, and the encrypted cases append after it.
    out.append(char(mode));

    bool ok = true;
    switch (mode) {
    case Plain:
        out.append(image);
        break;
    case Compressed: {
        QByteArray packed;
        ok = compress(image, packed);
        out.append(packed);
        break;
    }
    case Encrypted: {
        QBuffer src(&image);
        src.open(QIODevice::ReadOnly);
        QBuffer dst(&out);
        // Append starts writing at the end of out, after the mode byte, so that byte is kept.
        dst.open(QIODevice::WriteOnly | QIODevice::Append);
        ok = envelope::sealStream(passphrase, src, image.size(), dst);
        break;
    }
    case CompressedEncrypted: {
        QByteArray packed;
        // Exactly four signature bytes are skipped before sealing, so compressed data that does
        // not start with them counts as a failure.
        ok = compress(image, packed) && packed.startsWith(kBzipMagic);
        if (ok) {
            QBuffer src(&packed);
            src.open(QIODevice::ReadOnly);
            src.seek(kBzipMagic.size());
            QBuffer dst(&out);
            dst.open(QIODevice::WriteOnly | QIODevice::Append);
            ok = envelope::sealStream(passphrase, src, packed.size() - kBzipMagic.size(), dst);
        }
        // The compressed plain data is wiped whether sealing succeeded or not.
        wipe(packed);
        break;
    }
    }
    wipe(image);
    if (!ok && error)
        *error = QStringLiteral("The document could not be compressed.");
    return ok;
}

// The whole image is built in memory first, so a failed build writes nothing to dest.
bool writeEtf(QIODevice &dest, quint8 mode, const QByteArray &passphrase, const QByteArray &body, QString *error)
{
    QByteArray file;
    if (!buildEtf(mode, passphrase, body, file, error))
        return false;
    if (!byteio::writeAll(dest, file.constData(), file.size())) {
        if (error)
            *error = dest.errorString();
        return false;
    }
    return true;
}

bool writeEtfFile(const QString &path, quint8 mode, const QByteArray &passphrase, const QByteArray &body,
                  QString *error)
{
    QByteArray file;
    if (!buildEtf(mode, passphrase, body, file, error))
        return false;
    QString why;
    // The message combines the save-failure text, the path and the reason that writeFileAtomically
    // gave.
    if (!byteio::writeFileAtomically(path, file, &why)) {
        if (error)
            *error = msg::withReason(msg::withPath(msg::cannotSaveDocument(), path), why);
        return false;
    }
    return true;
}

// For example, with 8 GiB of memory the limit is 512 MiB, and with 32 GiB it is 2 GiB, which is
// capped to 1 GiB. A sysconf failure returns -1 and falls back to 1 GiB.
qint64 bodyLimit()
{
    constexpr qint64 kMost = qint64(1) << 30;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return kMost;
    // The product is taken in qint64, so page count times page size cannot overflow a 32-bit long.
    return qMin(kMost, qint64(pages) * pageSize / 16);
}

ReadResult readEtf(const QByteArray &file, const QString &fileName, const PassphrasePrompt &prompt, qint64 limit)
{
    const QString unsupported = msg::withPath(msg::unsupportedFileFormat(), fileName);
    if (file.isEmpty())
        return fail(ReadResult::Unsupported, unsupported);
    // An empty file or a mode byte above 3 is reported as unsupported before any prompt appears.
    const quint8 mode = quint8(file.at(0));
    if (mode > CompressedEncrypted)
        return fail(ReadResult::Unsupported, unsupported);

    ReadResult result;
    result.mode = mode;

    // The stored image after the mode byte, borrowed without copying.
    const QByteArray stored = QByteArray::fromRawData(file.constData() + 1, file.size() - 1);
    QByteArray unsealed; // "BZh9" + compressed payload (mode 3) or the plain image (mode 2)
    QByteArray plain;    // the plain image for modes 1 to 3

    if (isEncrypted(mode)) {
        // Too short to be an envelope: refuse before asking for a passphrase
        // and without reading past the end.
        if (stored.size() < envelope::Overhead)
            return fail(ReadResult::Unsupported, unsupported);
        // A missing prompt is treated like a cancelled one, and the open is abandoned without a
        // message.
        QByteArray passphrase = prompt ? prompt() : QByteArray();
        if (passphrase.isEmpty())
            return fail(ReadResult::Abandoned, QString());
        unsealed.reserve(stored.size());
        // For mode 3 the stripped signature goes first, so that the unsealed bytes form a complete
        // bzip2 stream.
        if (mode == CompressedEncrypted)
            unsealed.append(kBzipMagic);
        QBuffer src(const_cast<QByteArray *>(&stored));
        src.open(QIODevice::ReadOnly);
        QBuffer dst(&unsealed);
        dst.open(QIODevice::WriteOnly | QIODevice::Append);
        // Every status other than Ok is reported as a wrong passphrase, and nothing partly
        // unsealed is kept.
        const envelope::UnsealStatus st = envelope::unsealStream(passphrase, src, stored.size(), dst);
        if (st != envelope::UnsealStatus::Ok) {
            wipe(unsealed);
            wipe(passphrase);
            return fail(ReadResult::WrongPassphrase, msg::invalidPassphrase());
        }
        // The entered passphrase goes back to the caller with the result.
        result.passphrase = passphrase;
        // For mode 2 the unsealed bytes already form the plain image. The swap moves them without
        // a copy and leaves unsealed empty.
        if (mode == Encrypted)
            plain.swap(unsealed);
    }

    if (isCompressed(mode)) {
        const QByteArray &packed = mode == CompressedEncrypted ? unsealed : stored;
        // The output is appended to plain, which is still empty here. For mode 1 the input is the
        // stored bytes, which borrow from file.
        const bzip2::Result bz = bzip2::decompressBytes(packed, plain, qsizetype(limit));
        // The unsealed stream is no longer needed once it has been decompressed. For mode 1 it is
        // empty.
        wipe(unsealed);
        if (bz.tooLarge) {
            wipe(plain);
            // The limit is shown in MiB: 1 GiB gives 1024.
            ReadResult r = fail(ReadResult::TooLarge,
                                msg::documentTooLarge().arg(fileName, QString::number(limit >> 20)));
            r.mode = mode;
            wipe(result.passphrase);
            return r;
        }
        if (!bz.ok) {
            wipe(plain);
            ReadResult r = fail(ReadResult::DecompressFailed, bz.errorText());
            r.mode = mode;
            return r;
        }
        result.truncated = bz.truncated;
    }

    // Mode 0 reads the borrowed bytes. Mode 2 uses the swapped image, and modes 1 and 3 use the
    // decompressed one.
    const QByteArray &image = mode == Plain ? stored : plain;
    // The offset is the little-endian word at bytes 8 to 11. It is read only when the whole header
    // is present.
    const quint32 bodyOffset = image.size() >= HeaderLength ? byteio::readLe32(image.constData() + 8) : 0;
    // An offset equal to the image size gives an empty body. With a 40-byte image, an offset of 41
    // is refused.
    if (image.size() < HeaderLength || bodyOffset > quint32(image.size())) {
        wipe(plain);
        // Compressed data that ends before the body begins still loads what
        // came out of it, which is nothing; any other short image is damaged.
        if (result.truncated)
            return result;
        return fail(ReadResult::Unsupported, unsupported);
    }
    if (mode == Plain) {
        // stored only borrows the caller's data, so the body must be a copy.
        result.body = image.mid(bodyOffset);
    } else {
        // The plain image is ours: drop its header in place rather than copy
        // the whole body.
        plain.remove(0, bodyOffset);
        result.body = std::move(plain);
    }
    return result;
}

ReadResult readEtfFile(const QString &path, const PassphrasePrompt &prompt)
{
    // A missing file gets a "not found" message of its own, separate from a file that cannot be
    // opened or read.
    QFile f(path);
    if (!f.exists())
        return fail(ReadResult::ReadFailed, msg::withPath(msg::fileNotFound(), path));
    if (!f.open(QIODevice::ReadOnly))
        return fail(ReadResult::ReadFailed, msg::cannotReadDocument().arg(path, f.errorString()));
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return fail(ReadResult::ReadFailed, msg::cannotReadDocument().arg(path, f.errorString()));
    // The default limit, bodyLimit(), applies here.
    return readEtf(data, path, prompt);
}

} // namespace etf
