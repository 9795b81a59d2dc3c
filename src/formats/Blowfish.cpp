/*
 * Wraps OpenSSL's Blowfish for one 8-byte block at a time. The constructor builds the key schedule
 * once in a heap-held Schedule. Each block call packs the input into two big-endian 32-bit halves,
 * runs the library on them and unpacks them into out. The destructor wipes the schedule. The
 * define silences OpenSSL's deprecation warnings on these low-level BF_ calls.
 */
#define OPENSSL_SUPPRESS_DEPRECATED
#include "Blowfish.h"

#include "common/Wipe.h"

#include <openssl/blowfish.h>

#include <climits>

// Kept out of the header so that BF_KEY and the OpenSSL include stay private to this file.
struct TBlowfish::Schedule
{
    BF_KEY key;
};

TBlowfish::TBlowfish(const unsigned char *key, std::size_t keyLength)
    : m_schedule(std::make_unique<Schedule>())
{
    // Blowfish takes at most 72 key bytes; longer keys add nothing.
    const int len = keyLength > 72 ? 72 : static_cast<int>(keyLength);
    BF_set_key(&m_schedule->key, len, key);
}

TBlowfish::~TBlowfish()
{
    wipeBytes(&m_schedule->key, sizeof(BF_KEY));
}

static inline BF_LONG loadBe(const unsigned char *p)
{
    // Bytes 01 02 03 04 become 0x01020304, whatever the host's byte order.
    return (static_cast<BF_LONG>(p[0]) << 24) | (static_cast<BF_LONG>(p[1]) << 16) | (static_cast<BF_LONG>(p[2]) << 8) | static_cast<BF_LONG>(p[3]);
}

static inline void storeBe(BF_LONG v, unsigned char *p)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

void TBlowfish::encryptBlock(const unsigned char in[8], unsigned char out[8]) const
{
    // The input is read whole before out is written, so in and out may be the same buffer, as
    // TExtCipher's in-place calls need.
    BF_LONG d[2] = {loadBe(in), loadBe(in + 4)};
    BF_encrypt(d, &m_schedule->key);
    storeBe(d[0], out);
    storeBe(d[1], out + 4);
}

void TBlowfish::decryptBlock(const unsigned char in[8], unsigned char out[8]) const
{
    BF_LONG d[2] = {loadBe(in), loadBe(in + 4)};
    BF_decrypt(d, &m_schedule->key);
    storeBe(d[0], out);
    storeBe(d[1], out + 4);
}
