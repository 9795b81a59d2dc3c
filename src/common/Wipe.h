#pragma once

#include <QByteArray>
#include <cstddef>

// Buffers that held keys, passphrases or plaintext of sealed documents are
// overwritten before they are released, so a later heap dump or swap page
// does not carry them. The volatile pointer keeps the compiler from dropping
// the stores as dead.
inline void wipeBytes(void *data, std::size_t n, unsigned char fill = 0xFF)
{
    volatile unsigned char *p = static_cast<volatile unsigned char *>(data);
    for (std::size_t i = 0; i < n; ++i)
        p[i] = fill;
}

inline void wipe(QByteArray &bytes, unsigned char fill = 0xFF)
{
    if (!bytes.isEmpty() && !bytes.isDetached()) {
        // Shared with another owner: overwriting would change their copy.
        bytes.clear();
        return;
    }
    if (!bytes.isEmpty())
        wipeBytes(bytes.data(), static_cast<std::size_t>(bytes.size()), fill);
    bytes.clear();
}
