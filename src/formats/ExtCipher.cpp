/*
 * Derives a Blowfish key from the SHA-1 digest of the passphrase and runs it in place over byte
 * buffers in two chaining modes. In CBC, whole 8-byte blocks chain through m_cv and a shorter tail
 * is XORed with the encrypted chaining value. In 8-bit CFB, each ciphertext byte is shifted into
 * m_cv. A start call sets m_iv and m_cv before the encrypt or decrypt calls. Calls may continue
 * one another, since m_cv carries over, though CBC stays in step only when earlier calls cover
 * whole blocks.
 */
#include "ExtCipher.h"

#include "Sha1.h"
#include "common/Wipe.h"

#include <cstring>

TExtCipher::TExtCipher(const QByteArray &passphrase)
{
    unsigned char digest[TSha1::DigestLength];
    {
        TSha1 sha;
        sha.addData(passphrase.constData(), static_cast<std::size_t>(passphrase.size()));
        sha.finish(digest);
    }
    // The key is the whole 20-byte digest. The digest is wiped as soon as the schedule holds it.
    m_cipher.emplace(digest, sizeof digest);
    wipeBytes(digest, sizeof digest);
    std::memset(m_iv, 0, sizeof m_iv);
    std::memset(m_cv, 0, sizeof m_cv);
}

TExtCipher::~TExtCipher()
{
    wipeBytes(m_iv, sizeof m_iv);
    wipeBytes(m_cv, sizeof m_cv);
    // The schedule is released explicitly, after the chaining state has been wiped.
    m_cipher.reset();
}

void TExtCipher::startCbc(const unsigned char ivSeed[8])
{
    m_cipher->encryptBlock(ivSeed, m_iv);
    std::memcpy(m_cv, m_iv, 8);
}

void TExtCipher::encryptCbc(unsigned char *data, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        unsigned char *p = data + i;
        for (int k = 0; k < 8; ++k)
            p[k] ^= m_cv[k];
        m_cipher->encryptBlock(p, p);
        // The chaining value for the next block is this block's ciphertext.
        std::memcpy(m_cv, p, 8);
    }
    if (i < n) {
        // A final partial block is a stream cipher on E(CV); CV keeps E(CV).
        m_cipher->encryptBlock(m_cv, m_cv);
        for (std::size_t k = 0; i + k < n; ++k)
            data[i + k] ^= m_cv[k];
    }
}

void TExtCipher::decryptCbc(unsigned char *data, std::size_t n)
{
    std::size_t i = 0;
    unsigned char c[8];
    for (; i + 8 <= n; i += 8) {
        unsigned char *p = data + i;
        // The ciphertext is saved before the in-place decrypt because it becomes the next chaining
        // value.
        std::memcpy(c, p, 8);
        m_cipher->decryptBlock(p, p);
        for (int k = 0; k < 8; ++k)
            p[k] ^= m_cv[k];
        std::memcpy(m_cv, c, 8);
    }
    wipeBytes(c, sizeof c);
    if (i < n) {
        // The tail is handled exactly as in encryptCbc. With n = 13, one block is decrypted, and
        // the last 5 bytes are XORed with the first 5 bytes of E(CV).
        m_cipher->encryptBlock(m_cv, m_cv);
        for (std::size_t k = 0; i + k < n; ++k)
            data[i + k] ^= m_cv[k];
    }
}

void TExtCipher::startCfb8()
{
    const unsigned char zero[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    m_cipher->encryptBlock(zero, m_iv);
    std::memcpy(m_cv, m_iv, 8);
}

void TExtCipher::encryptCfb8(unsigned char *data, std::size_t n)
{
    unsigned char t[8];
    for (std::size_t i = 0; i < n; ++i) {
        // Only the first byte of E(CV) is used. CV then shifts left by one byte and takes the
        // ciphertext byte at the end.
        m_cipher->encryptBlock(m_cv, t);
        data[i] ^= t[0];
        std::memmove(m_cv, m_cv + 1, 7);
        m_cv[7] = data[i];
    }
    wipeBytes(t, sizeof t);
}

void TExtCipher::decryptCfb8(unsigned char *data, std::size_t n)
{
    unsigned char t[8];
    for (std::size_t i = 0; i < n; ++i) {
        m_cipher->encryptBlock(m_cv, t);
        // The ciphertext byte is kept before the XOR overwrites it, because decryption feeds back
        // ciphertext too.
        const unsigned char c = data[i];
        data[i] ^= t[0];
        std::memmove(m_cv, m_cv + 1, 7);
        m_cv[7] = c;
    }
    wipeBytes(t, sizeof t);
}
