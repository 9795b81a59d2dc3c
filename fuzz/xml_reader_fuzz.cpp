// Feeds arbitrary bytes to the reader of the program's XML files, then writes
// what it kept and reads that again: nothing may crash or hang, and what we
// write must read back whole as the same bytes.
#include "common/XmlFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TXmlDocument doc;
    doc.parse(bytes);
    const QByteArray written = doc.toBytes();
    TXmlDocument again;
    if (!again.parse(written) || again.toBytes() != written)
        __builtin_trap();
    return 0;
}
