#pragma once

#include <QByteArray>
#include <cstddef>
#include <memory>

// SHA-1 (FIPS 180-1), fed in pieces.
class TSha1
{
public:
    static constexpr int DigestLength = 20;

    TSha1();
    ~TSha1();
    TSha1(const TSha1 &) = delete;
    TSha1 &operator=(const TSha1 &) = delete;

    void addData(const void *data, std::size_t n);
    // Writes the 20-byte digest; the object cannot be fed afterwards.
    void finish(unsigned char out[DigestLength]);

    static QByteArray hash(const QByteArray &data);

private:
    struct Context;
    std::unique_ptr<Context> m_ctx;
};
