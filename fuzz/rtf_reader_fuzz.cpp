// Feeds arbitrary bytes to the RTF reader, then writes the document back and
// reads that again: neither may crash or hang, and what we write must read.
#include "editor/RtfReader.h"
#include "editor/RtfWriter.h"

#include <QByteArray>
#include <QGuiApplication>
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
    const QByteArray rtf(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QTextDocument doc;
    RtfReader reader;
    if (!reader.read(rtf, doc))
        return 0;
    const QByteArray written = RtfWriter().write(doc);
    QTextDocument again;
    if (!RtfReader().read(written, again))
        __builtin_trap(); // what we write is always RTF
    return 0;
}
