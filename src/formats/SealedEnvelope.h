#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// The sealing envelope: an 8-byte seed in clear, the payload encrypted with
// CBC and the short-tail rule, then the payload's SHA-1 digest encrypted by
// continuing the same chain. No length field and no padding: n + 28 bytes.
namespace envelope {

constexpr qint64 SeedLength = 8;
constexpr qint64 Overhead = 28;
constexpr qint64 ChunkSize = 8192;

enum class UnsealStatus {
    Ok,
    DigestMismatch, // wrong passphrase or damaged data
    TooShort,       // fewer than 28 bytes cannot be an envelope
    ReadError,
    WriteError,
};

// Appends an envelope of n + 28 bytes to dest. Returns false when the source
// ran short or the destination refused a write.
bool sealStream(const QByteArray &passphrase, QIODevice &source, qint64 n, QIODevice &dest);
// The same with a given seed; for tests that pin the exact bytes.
bool sealStreamWithSeed(const QByteArray &passphrase, const unsigned char seed[8], QIODevice &source,
                        qint64 n, QIODevice &dest);

// Decrypts the m - 28 payload bytes into dest and checks the digest. The
// payload is written even when the digest does not match; the caller discards
// it then.
UnsealStatus unsealStream(const QByteArray &passphrase, QIODevice &source, qint64 m, QIODevice &dest);

} // namespace envelope
