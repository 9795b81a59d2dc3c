/*
 * Detects, decodes and encodes plain-text files in the four plaintext encodings. detect chooses
 * the encoding from a byte-order mark, the setting or a UTF-8 validity check, then reads the line
 * end from the decoded text. decode and encode both work from that Format. encode turns CR LF into
 * the stored line end and puts a question mark where an 8-bit code page cannot hold a character.
 * Oem maps to the system's OEM code page and every other 8-bit value maps to the ANSI one.
 */
#include "TextFile.h"

#include "PlainText.h"
#include "common/CodePage.h"

#include <QHash>
#include <QStringDecoder>

namespace textfile {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LeBom("\xFF\xFE", 2);

LineEnd firstLineEnd(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n')
            return LineEnd::Lf;
        // Only the first line end counts: "a\r\nb\n" gives CrLf, and a CR not followed by LF gives
        // Cr.
        if (text.at(i) == u'\r')
            return i + 1 < text.size() && text.at(i + 1) == u'\n' ? LineEnd::CrLf : LineEnd::Cr;
    }
    return LineEnd::Lf;
}

bool validUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes); // the decoder works only when its result is taken
    return !utf8.hasError();
}

int codePageOf(int encoding)
{
    // Any value other than Oem, including unknown ones, gets the ANSI code page.
    return encoding == plaintext::Oem ? codepage::oemCodePage() : codepage::ansiCodePage();
}

} // namespace

Format forNewFile(int encoding)
{
    Format f;
    f.encoding = encoding;
    return f;
}

Format detect(const QByteArray &bytes, int settingEncoding)
{
    Format f;
    if (bytes.startsWith(kUtf8Bom)) {
        f.encoding = plaintext::Utf8;
        f.bom = true;
    } else if (bytes.startsWith(kUtf16LeBom)) {
        // bom stays false, since the flag describes UTF-8 only.
        f.encoding = plaintext::Unicode;
    } else if (settingEncoding == plaintext::Ansi || settingEncoding == plaintext::Oem) {
        f.encoding = settingEncoding;
    } else {
        // Without a mark, bytes that decode as UTF-8 without error, including empty or pure ASCII
        // input, are read as UTF-8; anything else is read as ANSI.
        f.encoding = validUtf8(bytes) ? int(plaintext::Utf8) : int(plaintext::Ansi);
    }
    // The line end is looked for in decoded text, so UTF-16 bytes are scanned as characters.
    f.lineEnd = firstLineEnd(decode(bytes, f));
    return f;
}

QString decode(const QByteArray &bytes, const Format &format)
{
    switch (format.encoding) {
    case plaintext::Unicode: {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        // The two mark bytes are skipped only when present.
        return dec.decode(bytes.startsWith(kUtf16LeBom) ? QByteArrayView(bytes).sliced(2) : QByteArrayView(bytes));
    }
    case plaintext::Utf8:
        return bytes.startsWith(kUtf8Bom) ? QString::fromUtf8(QByteArrayView(bytes).sliced(3)) : QString::fromUtf8(bytes);
    default:
        return codepage::fromCodePage(bytes, codePageOf(format.encoding));
    }
}

QByteArray encode(const QString &crlfText, const Format &format)
{
    QString text = crlfText;
    // Only CR LF pairs are replaced; a lone CR or LF already in the text stays as it is.
    if (format.lineEnd == LineEnd::Lf)
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    else if (format.lineEnd == LineEnd::Cr)
        text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    switch (format.encoding) {
    case plaintext::Utf8: return format.bom ? kUtf8Bom + text.toUtf8() : text.toUtf8();
    case plaintext::Unicode: return plaintext::encode(text, plaintext::Unicode);
    default: break;
    }
    // 8-bit: a character the code page has no byte for becomes a question
    // mark, while a SUB control character of the text stays what it is.
    const int cp = codePageOf(format.encoding);
    // When the whole text survives a round trip, the per-character pass is skipped.
    if (!fits(text, format.encoding)) {
        QString fitting;
        fitting.reserve(text.size());
        QHash<char32_t, bool> known;
        for (qsizetype i = 0; i < text.size();) {
            // A surrogate pair is taken as one character; a high surrogate at the very end is
            // taken alone.
            const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString ch = text.mid(i, len);
            const char32_t code = len == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
            auto it = known.find(code);
            if (it == known.end())
                it = known.insert(code, codepage::fromCodePage(codepage::toCodePage(ch, cp), cp) == ch);
            fitting += it.value() ? ch : QStringLiteral("?");
            i += len;
        }
        text = fitting;
    }
    return codepage::toCodePage(text, cp);
}

bool fits(const QString &text, int encoding)
{
    if (encoding == plaintext::Utf8 || encoding == plaintext::Unicode)
        return true;
    // The converter puts a substitute where a character has no byte, and does
    // not always say so: what comes back unchanged is what fits.
    const int cp = codePageOf(encoding);
    // The text fits when encoding it and decoding it again gives exactly the same string.
    return codepage::fromCodePage(codepage::toCodePage(text, cp), cp) == text;
}

QString encodingName(int encoding)
{
    switch (encoding) {
    case plaintext::Utf8: return QStringLiteral("UTF-8");
    case plaintext::Unicode: return QStringLiteral("UTF-16");
    case plaintext::Oem: return QStringLiteral("OEM (%1)").arg(QString::fromLatin1(codepage::codecName(codePageOf(encoding))));
    default: return QStringLiteral("ANSI (%1)").arg(QString::fromLatin1(codepage::codecName(codePageOf(encoding))));
    }
}

} // namespace textfile
