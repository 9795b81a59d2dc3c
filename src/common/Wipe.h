#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstring>

// Buffers that held keys, passphrases or plaintext of sealed documents are
// overwritten before they are released, so a later heap dump or swap page
// does not carry them. The empty asm statement that takes the buffer's
// address and clobbers memory keeps the compiler from dropping the memset as
// a dead store, while the fill still runs at memset speed on large documents.
inline void wipeBytes(void *data, std::size_t n, unsigned char fill = 0xFF)
{
    std::memset(data, fill, n);
    __asm__ __volatile__("" : : "r"(data) : "memory");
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
