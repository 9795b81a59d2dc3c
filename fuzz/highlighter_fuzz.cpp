// Any definition, any text: the compiler and the scanner must neither crash
// nor stand still. The input is a definition, a NUL byte, then the text.
#include "highlight/LexicalParser.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype cut = input.indexOf('\0');
    const QByteArray definition = cut < 0 ? input : input.left(cut);
    const QString text = cut < 0 ? QString() : QString::fromLatin1(input.mid(cut + 1));
    TLexicalParser parser;
    parser.LoadFromText(definition, QStringLiteral("fuzz.syn"));
    QList<TToken> tokens;
    int state = 0, context = 0;
    parser.Scan(text, state, context, 0, [](int, int, quint32, quint8) {}, &tokens);
    // Tokens cover the text in order without overlap: every character once.
    int next = 1;
    for (const TToken &t : tokens) {
        if (t.StartPos != next || t.EndPos < t.StartPos)
            __builtin_trap();
        next = t.EndPos + 1;
    }
    if (!text.isEmpty() && next != text.size() + 1)
        __builtin_trap();
    return 0;
}
