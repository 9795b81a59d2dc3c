#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The standard Blowfish block cipher, one 8-byte block at a time, with the
// halves read big-endian. The key schedule is overwritten with 0xFF bytes
// when the object is released.
class TBlowfish
{
public:
    TBlowfish(const unsigned char *key, std::size_t keyLength);
    ~TBlowfish();
    TBlowfish(const TBlowfish &) = delete;
    TBlowfish &operator=(const TBlowfish &) = delete;

    void encryptBlock(const unsigned char in[8], unsigned char out[8]) const;
    void decryptBlock(const unsigned char in[8], unsigned char out[8]) const;

private:
    struct Schedule;
    std::unique_ptr<Schedule> m_schedule;
};
