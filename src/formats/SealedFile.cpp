/*
 * Converts between a plain file and a sealed one through an in-memory bzip2 stream. Encrypting
 * compresses the whole input into a buffer, strips the four-byte "BZh9" magic, and seals the rest
 * into a QSaveFile. Decrypting unseals into a buffer that already starts with the magic, so the
 * stream is whole again, and then decompresses it into a QSaveFile. Output is committed only after
 * every step succeeds and is cancelled otherwise. The packed buffer is wiped on each path once it
 * has been filled.
 */
#include "SealedFile.h"

#include "Bzip2Stream.h"
#include "SealedEnvelope.h"
#include "common/Messages.h"
#include "common/Wipe.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

#include <cmath>

namespace sealedfile {

namespace {

const QByteArray kBzipMagic("BZh9", 4);

int percentOf(qint64 done, qint64 total)
{
    // A total of zero or less reports 100, which avoids dividing by zero on an empty input.
    // Otherwise the value is rounded and clamped, e.g. 2 of 3 gives 67.
    if (total <= 0)
        return 100;
    return qBound(0, int(std::nearbyint(double(done) / double(total) * 100.0)), 100);
}

Result make(Result::Status status, const QString &message)
{
    Result r;
    r.status = status;
    r.message = message;
    return r;
}

Result success(const QString &input, const QString &output)
{
    return make(Result::Ok, msg::fileConverted().arg(input, output));
}

} // namespace

Result encryptFile(const QString &input, const QString &output, const QByteArray &passphrase, const Progress &progress)
{
    QFile in(input);
    if (!in.open(QIODevice::ReadOnly))
        return make(Result::InputNotFound, msg::withPath(msg::fileNotFound(), input));
    const qint64 size = in.size();

    QByteArray packed;
    {
        QBuffer dst(&packed);
        dst.open(QIODevice::WriteOnly);
        const bzip2::Result bz = bzip2::compressStream(in, dst, [&](qint64 consumed) {
            if (progress)
                progress(percentOf(consumed, size));
        });
        // The magic is checked because sealing drops exactly those four bytes, and decryption can
        // restore the stream only by putting them back.
        if (!bz.ok || !packed.startsWith(kBzipMagic)) {
            wipe(packed);
            if (bz.ioError)
                return make(Result::InputNotFound, msg::withPath(msg::fileNotFound(), input));
            return make(Result::DecompressFailed, bz.errorText());
        }
    }

    QSaveFile out(output);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok) {
        QBuffer src(&packed);
        src.open(QIODevice::ReadOnly);
        src.seek(kBzipMagic.size());
        // Because of &&, the commit runs only when sealing succeeded. The seal reads packed.size()
        // - 4 bytes, starting just after the magic.
        ok = envelope::sealStream(passphrase, src, packed.size() - kBzipMagic.size(), out) && out.commit();
    }
    wipe(packed);
    if (!ok) {
        out.cancelWriting();
        return make(Result::CannotSave, msg::withPath(msg::cannotSaveFile(), output));
    }
    return success(input, output);
}

Result decryptFile(const QString &input, const QString &output, const QByteArray &passphrase, const Progress &progress)
{
    QFile in(input);
    if (!in.open(QIODevice::ReadOnly))
        return make(Result::InputNotFound, msg::withPath(msg::fileNotFound(), input));

    QByteArray packed = kBzipMagic;
    {
        QBuffer dst(&packed);
        dst.open(QIODevice::WriteOnly | QIODevice::Append);
        // The whole file size is passed as m, so the envelope runs to end of file; e.g. a
        // 1000-byte file yields 972 payload bytes, appended after "BZh9".
        const envelope::UnsealStatus st = envelope::unsealStream(passphrase, in, in.size(), dst);
        if (st == envelope::UnsealStatus::ReadError) {
            wipe(packed);
            return make(Result::InputNotFound, msg::withPath(msg::fileNotFound(), input));
        }
        // Every failure other than a read error, a short file included, is reported as a wrong
        // passphrase.
        if (st != envelope::UnsealStatus::Ok) {
            // Wrong passphrase, damaged file or one too short to be sealed:
            // no output file is created.
            wipe(packed);
            return make(Result::WrongPassphrase, msg::invalidPassphrase());
        }
    }

    QSaveFile out(output);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        wipe(packed);
        return make(Result::CannotSave, msg::withPath(msg::cannotSaveFile(), output));
    }
    QBuffer src(&packed);
    src.open(QIODevice::ReadOnly);
    const qint64 total = packed.size();
    const bzip2::Result bz = bzip2::decompressStream(src, out, [&](qint64 consumed) {
        if (progress)
            progress(percentOf(consumed, total));
    });
    wipe(packed);
    // A sealed file whose digest matched but whose stream stops early would be
    // restored only in part; the tool promises the file byte for byte, so it
    // reports the failure rather than leaving a shortened copy.
    if (!bz.ok || bz.truncated) {
        out.cancelWriting();
        if (bz.ioError)
            return make(Result::CannotSave, msg::withPath(msg::cannotSaveFile(), output));
        return make(Result::DecompressFailed, bz.errorText());
    }
    // Even after a clean decompression the commit can fail; the target then stays as it was.
    if (!out.commit())
        return make(Result::CannotSave, msg::withPath(msg::cannotSaveFile(), output));
    return success(input, output);
}

} // namespace sealedfile
