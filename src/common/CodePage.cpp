/*
 * Maps the current locale to Windows ANSI and OEM code page numbers, maps those numbers to codec
 * names that Qt's string encoders accept, and converts RTF charsets to code pages and back. Every
 * encoding function goes through codecName. toCodePage and fromCodePage fall back to Latin-1 when
 * Qt has no such codec. encodeEach encodes character by character, so a failure affects only that
 * character, and a fallback decides its bytes.
 */
#include "CodePage.h"

#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>

#include <utility>

namespace codepage {

namespace {

// One row of the locale table. A language that is not listed gets the western defaults that the
// callers supply.
struct LanguagePages {
    QLocale::Language language;
    int ansi;
    int oem;
};

// Windows' own assignment of code pages to languages, for the languages whose
// pages differ from the western default.
constexpr LanguagePages kPages[] = {
    {QLocale::Russian, 1251, 866},    {QLocale::Ukrainian, 1251, 866},
    {QLocale::Belarusian, 1251, 866}, {QLocale::Bulgarian, 1251, 866},
    {QLocale::Serbian, 1251, 855},    {QLocale::Macedonian, 1251, 866},
    {QLocale::Kazakh, 1251, 866},     {QLocale::Polish, 1250, 852},
    {QLocale::Czech, 1250, 852},      {QLocale::Slovak, 1250, 852},
    {QLocale::Hungarian, 1250, 852},  {QLocale::Romanian, 1250, 852},
    {QLocale::Croatian, 1250, 852},   {QLocale::Slovenian, 1250, 852},
    {QLocale::Albanian, 1250, 852},   {QLocale::Greek, 1253, 737},
    {QLocale::Turkish, 1254, 857},    {QLocale::Hebrew, 1255, 862},
    {QLocale::Arabic, 1256, 720},     {QLocale::Persian, 1256, 720},
    {QLocale::Urdu, 1256, 720},       {QLocale::Lithuanian, 1257, 775},
    {QLocale::Latvian, 1257, 775},    {QLocale::Estonian, 1257, 775},
    {QLocale::Vietnamese, 1258, 1258}, {QLocale::Thai, 874, 874},
    {QLocale::Japanese, 932, 932},    {QLocale::Korean, 949, 949},
};

// Returns a pointer into the static table, valid for the whole life of the program, or null for a
// language that is not listed.
const LanguagePages *pagesForLocale()
{
    const QLocale::Language lang = QLocale().language();
    for (const auto &p : kPages)
        if (p.language == lang)
            return &p;
    return nullptr;
}

} // namespace

int ansiCodePage()
{
    // Chinese is decided by script rather than by the table: traditional script gives 950, any
    // other script gives 936.
    if (QLocale().language() == QLocale::Chinese)
        return QLocale().script() == QLocale::TraditionalChineseScript ? 950 : 936;
    const LanguagePages *p = pagesForLocale();
    return p ? p->ansi : 1252;
}

int oemCodePage()
{
    // For Chinese, the OEM page is the same as the ANSI page.
    if (QLocale().language() == QLocale::Chinese)
        return ansiCodePage();
    const LanguagePages *p = pagesForLocale();
    return p ? p->oem : 437;
}

QByteArray codecName(int codePage)
{
    switch (codePage) {
    case 437: case 720: case 737: case 775: case 850: case 852: case 855:
    case 857: case 862: case 866:
        // The OEM pages go by their IBM names, so 866 gives IBM866. Any number not listed becomes
        // windows-N, so 1251 gives windows-1251.
        return "IBM" + QByteArray::number(codePage);
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 20866: return "KOI8-R";
    case 28591: return "ISO-8859-1";
    case 65001: return "UTF-8";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

namespace {
constexpr std::pair<int, int> kCharsets[] = {
    {0, 1252},   {2, 0},      {77, 10000}, {128, 932},  {129, 949},  {130, 1361}, {134, 936}, {136, 950},
    {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},
    {238, 1250}, {254, 437},  {255, 850},
};
} // namespace

int codePageForCharset(int charset, int documentCodePage)
{
    for (const auto &[cs, cp] : kCharsets)
        if (cs == charset)
            return cp;
    // An unlisted charset, 1 among them, keeps the document's page.
    return documentCodePage;
}

int charsetForCodePage(int codePage)
{
    // Charset 2 is skipped, so code page 0 is never turned back into the symbol charset. The first
    // matching row wins, and a page with no row gives 1, the document's own page.
    for (const auto &[cs, cp] : kCharsets)
        if (cp == codePage && cs != 2)
            return cs;
    return 1;
}

QByteArray toCodePage(const QString &text, int codePage)
{
    QStringEncoder enc(codecName(codePage).constData());
    // Latin-1 is used when Qt knows no codec for the page.
    if (!enc.isValid())
        return text.toLatin1();
    return enc.encode(text);
}

QString fromCodePage(const QByteArray &bytes, int codePage)
{
    QStringDecoder dec(codecName(codePage).constData());
    if (!dec.isValid())
        return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

namespace {
// Each character in the code page, or what `fallback` makes of a character
// the page cannot hold. ASCII is the same byte in every page we speak.
template<typename Fallback>
QByteArray encodeEach(const QString &text, int codePage, Fallback fallback)
{
    QByteArray out;
    out.reserve(text.size());
    QStringEncoder enc(codecName(codePage).constData());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
            ++i;
            continue;
        }
        // A high surrogate followed by another unit is encoded together with it, so a character
        // beyond the BMP uses both units.
        const qsizetype len = (c.isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QStringView ch = QStringView(text).mid(i, len);
        QByteArray bytes;
        if (enc.isValid()) {
            // The encoder's state is reset for each character, so the error or shift state of one
            // character does not carry into the next.
            enc.resetState();
            bytes = enc.encode(ch);
        }
        // An empty result also counts as a failure, so every non-ASCII character contributes some
        // bytes.
        if (!enc.isValid() || enc.hasError() || bytes.isEmpty())
            bytes = fallback(ch);
        out += bytes;
        i += len;
    }
    return out;
}
} // namespace

QByteArray passphraseBytes(const QString &passphrase, int codePage)
{
    return encodeEach(passphrase, codePage, [](QStringView ch) { return ch.toUtf8(); });
}

QByteArray toCodePageOrReferences(const QString &text, int codePage)
{
    return encodeEach(text, codePage, [](QStringView ch) {
        // toUcs4 joins a surrogate pair into one code point, so the reference carries the
        // character's full number, as in &#1046;.
        return "&#" + QByteArray::number(ch.toUcs4().value(0)) + ';';
    });
}

QString utf8OrAnsi(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // hasError reports any invalid sequence in the bytes; in that case the whole input is decoded
    // in the ANSI page instead.
    return utf8.hasError() ? fromCodePage(bytes, ansiCodePage()) : text;
}

} // namespace codepage
