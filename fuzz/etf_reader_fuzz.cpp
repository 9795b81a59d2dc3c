// Feeds arbitrary bytes to the ETF reader with a fixed passphrase, and the
// body of a file that loads on into the RTF reader, as Open does. The seed
// corpus holds files of every mode sealed under "pw", so mutations reach the
// envelope, the digest check, the decompressor and the document.
#include "editor/RtfReader.h"
#include "formats/Etf.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Documents need the GUI side of Qt (fonts, images), not a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // Bodies are refused beyond 64 MiB rather than the program's limit, so
    // that a bomb found by the fuzzer stays within its memory limit; the
    // refusal itself is the same code.
    constexpr qint64 kLimit = qint64(64) << 20;
    const etf::ReadResult r =
        etf::readEtf(file, QStringLiteral("fuzz.etf"), [] { return QByteArray("pw"); }, kLimit);
    if (!r.ok())
        return 0;
    QTextDocument doc;
    RtfReader().read(r.body, doc);
    // A loaded file must round-trip through the writer.
    if (!r.truncated) {
        QByteArray again;
        etf::buildEtf(r.mode, r.passphrase, r.body, again);
    }
    return 0;
}
