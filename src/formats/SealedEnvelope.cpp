/*
 * Writes and reads the sealed envelope by streaming chunks of at most 8192 bytes through one CBC
 * chain and a running SHA-1. Sealing hashes each plaintext chunk before encrypting it in place.
 * Unsealing decrypts first and then hashes, so both digests cover the plaintext. The digest is
 * encrypted by continuing the chain where the payload stopped, so it must follow the last chunk.
 * The chunk buffer and digest arrays are wiped once used.
 */
#include "SealedEnvelope.h"

#include "ExtCipher.h"
#include "Sha1.h"
#include "common/ByteIO.h"
#include "common/Wipe.h"

#include <QIODevice>
#include <QRandomGenerator>

#include <cstring>

namespace envelope {

bool sealStreamWithSeed(const QByteArray &passphrase, const unsigned char seed[8], QIODevice &source,
                        qint64 n, QIODevice &dest)
{
    if (!byteio::writeAll(dest, reinterpret_cast<const char *>(seed), SeedLength))
        return false;

    TExtCipher cipher(passphrase);
    cipher.startCbc(seed);
    TSha1 sha;

    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    auto *buf = reinterpret_cast<unsigned char *>(chunk.data());
    bool ok = true;
    // Each pass takes min(left, 8192) bytes; e.g. n = 20000 gives 8192, 8192 and 3616. With n = 0
    // only the seed and the encrypted digest are written, 28 bytes in all.
    for (qint64 left = n; left > 0 && ok;) {
        const qint64 len = qMin(left, ChunkSize);
        if (!byteio::readExactly(source, chunk.data(), len)) {
            ok = false;
            break;
        }
        sha.addData(buf, static_cast<std::size_t>(len));
        cipher.encryptCbc(buf, static_cast<std::size_t>(len));
        ok = byteio::writeAll(dest, chunk.constData(), len);
        left -= len;
    }
    wipe(chunk);
    if (!ok)
        return false;

    unsigned char digest[TSha1::DigestLength];
    sha.finish(digest);
    cipher.encryptCbc(digest, sizeof digest);
    ok = byteio::writeAll(dest, reinterpret_cast<const char *>(digest), sizeof digest);
    wipeBytes(digest, sizeof digest);
    return ok;
}

bool sealStream(const QByteArray &passphrase, QIODevice &source, qint64 n, QIODevice &dest)
{
    unsigned char seed[SeedLength];
    // The 8 seed bytes are filled as SeedLength / 4 = 2 words of 32 bits from the system
    // generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(seed), SeedLength / 4);
    return sealStreamWithSeed(passphrase, seed, source, n, dest);
}

UnsealStatus unsealStream(const QByteArray &passphrase, QIODevice &source, qint64 m, QIODevice &dest)
{
    // The overhead is the 8-byte seed plus the 20-byte digest, so anything under 28 bytes cannot
    // hold both. m = 28 means an empty payload.
    if (m < Overhead)
        return UnsealStatus::TooShort;

    unsigned char seed[SeedLength];
    if (!byteio::readExactly(source, reinterpret_cast<char *>(seed), SeedLength))
        return UnsealStatus::ReadError;

    TExtCipher cipher(passphrase);
    cipher.startCbc(seed);
    TSha1 sha;

    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    auto *buf = reinterpret_cast<unsigned char *>(chunk.data());
    UnsealStatus status = UnsealStatus::Ok;
    // The payload is m - 28 bytes; e.g. m = 100 gives 72 bytes in one chunk and leaves the last 20
    // for the digest.
    for (qint64 left = m - Overhead; left > 0;) {
        const qint64 len = qMin(left, ChunkSize);
        if (!byteio::readExactly(source, chunk.data(), len)) {
            status = UnsealStatus::ReadError;
            break;
        }
        cipher.decryptCbc(buf, static_cast<std::size_t>(len));
        sha.addData(buf, static_cast<std::size_t>(len));
        if (!byteio::writeAll(dest, chunk.constData(), len)) {
            status = UnsealStatus::WriteError;
            break;
        }
        left -= len;
    }
    wipe(chunk);
    if (status != UnsealStatus::Ok)
        return status;

    unsigned char stored[TSha1::DigestLength];
    if (!byteio::readExactly(source, reinterpret_cast<char *>(stored), sizeof stored))
        return UnsealStatus::ReadError;
    cipher.decryptCbc(stored, sizeof stored);
    unsigned char actual[TSha1::DigestLength];
    sha.finish(actual);
    // On a mismatch the decrypted payload has already reached dest; only the returned status tells
    // the caller to discard it.
    const bool match = std::memcmp(stored, actual, sizeof actual) == 0;
    wipeBytes(stored, sizeof stored);
    wipeBytes(actual, sizeof actual);
    return match ? UnsealStatus::Ok : UnsealStatus::DigestMismatch;
}

} // namespace envelope
