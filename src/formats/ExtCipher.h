#pragma once

#include "Blowfish.h"

#include <QByteArray>
#include <cstddef>
#include <optional>

// The passphrase cipher shared by sealed documents, sealed files and the
// selection cipher. The key is the SHA-1 digest of the passphrase bytes used
// whole as a 160-bit Blowfish key. One object serves one seal, unseal or text
// operation: every call continues the chaining value the previous call left.
// On release the key schedule, IV and chaining value are overwritten with 0xFF.
class TExtCipher
{
public:
    explicit TExtCipher(const QByteArray &passphrase);
    ~TExtCipher();
    TExtCipher(const TExtCipher &) = delete;
    TExtCipher &operator=(const TExtCipher &) = delete;

    // CBC with the short-tail rule. The IV is the encrypted seed.
    void startCbc(const unsigned char ivSeed[8]);
    void encryptCbc(unsigned char *data, std::size_t n);
    void decryptCbc(unsigned char *data, std::size_t n);

    // 8-bit cipher feedback; the IV is the encryption of eight zero bytes.
    void startCfb8();
    void encryptCfb8(unsigned char *data, std::size_t n);
    void decryptCfb8(unsigned char *data, std::size_t n);

    void encryptBlock(const unsigned char in[8], unsigned char out[8]) const { m_cipher->encryptBlock(in, out); }

private:
    std::optional<TBlowfish> m_cipher;
    unsigned char m_iv[8];
    unsigned char m_cv[8];
};
