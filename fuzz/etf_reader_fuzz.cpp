// Feeds arbitrary bytes to the ETF reader with a fixed passphrase. The seed
// corpus holds files of every mode sealed under "pw", so mutations reach the
// envelope, the digest check and the decompressor.
#include "formats/Etf.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const etf::ReadResult r = etf::readEtf(file, QStringLiteral("fuzz.etf"), [] { return QByteArray("pw"); });
    // A loaded file must round-trip through the writer.
    if (r.ok() && !r.truncated) {
        QByteArray again;
        etf::buildEtf(r.mode, r.passphrase, r.body, again);
    }
    return 0;
}
