/*
 * Wraps an OpenSSL EVP digest context behind a private struct, so callers feed SHA-1 in pieces
 * without seeing OpenSSL. The constructor throws when the context or SHA-1 cannot be set up, so
 * every object that exists is ready for data.
 */
#include "Sha1.h"

#include <openssl/evp.h>

#include <stdexcept>

struct TSha1::Context
{
    EVP_MD_CTX *ctx = nullptr;
};

TSha1::TSha1()
    : m_ctx(std::make_unique<Context>())
{
    m_ctx->ctx = EVP_MD_CTX_new();
    if (!m_ctx->ctx || EVP_DigestInit_ex(m_ctx->ctx, EVP_sha1(), nullptr) != 1)
        throw std::runtime_error("SHA-1 is not available");
}

TSha1::~TSha1()
{
    EVP_MD_CTX_free(m_ctx->ctx);
}

void TSha1::addData(const void *data, std::size_t n)
{
    // Zero-length input is skipped without calling OpenSSL.
    if (n)
        EVP_DigestUpdate(m_ctx->ctx, data, n);
}

void TSha1::finish(unsigned char out[DigestLength])
{
    unsigned int len = 0;
    EVP_DigestFinal_ex(m_ctx->ctx, out, &len);
}

QByteArray TSha1::hash(const QByteArray &data)
{
    TSha1 h;
    h.addData(data.constData(), static_cast<std::size_t>(data.size()));
    QByteArray out(DigestLength, '\0');
    h.finish(reinterpret_cast<unsigned char *>(out.data()));
    return out;
}
