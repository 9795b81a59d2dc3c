#include "UnicodeBlocks.h"

#include "CharacterMap.h"

#include <QRawFont>

#include <unicode/uchar.h>

namespace unicodemap {

namespace {

bool visible(char32_t c)
{
    if (!u_isdefined(UChar32(c)))
        return false;
    switch (u_charType(UChar32(c))) {
    case U_CONTROL_CHAR:
    case U_SURROGATE:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
        return false;
    default:
        return true;
    }
}

} // namespace

const QList<Block> &blocks()
{
    static const QList<Block> all = [] {
        QList<Block> list;
        int current = UBLOCK_NO_BLOCK;
        for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
            const int code = ublock_getCode(c);
            if (code == current) {
                if (code != UBLOCK_NO_BLOCK)
                    list.last().last = char32_t(c);
                continue;
            }
            current = code;
            if (code == UBLOCK_NO_BLOCK || code == UBLOCK_HIGH_SURROGATES || code == UBLOCK_LOW_SURROGATES
                || code == UBLOCK_HIGH_PRIVATE_USE_SURROGATES) {
                current = UBLOCK_NO_BLOCK;
                continue;
            }
            const char *name = u_getPropertyValueName(UCHAR_BLOCK, code, U_LONG_PROPERTY_NAME);
            list << Block{QString::fromLatin1(name).replace(u'_', u' '), char32_t(c), char32_t(c)};
        }
        return list;
    }();
    return all;
}

QList<Block> blocksIn(const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    QList<Block> found;
    for (const Block &b : blocks()) {
        for (char32_t c = b.first; c <= b.last; ++c) {
            if (visible(c) && raw.supportsCharacter(uint(c))) {
                found << b;
                break;
            }
        }
    }
    return found;
}

QList<char32_t> charactersIn(const Block &block, const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    QList<char32_t> found;
    for (char32_t c = block.first; c <= block.last; ++c)
        if (visible(c) && raw.supportsCharacter(uint(c)))
            found << c;
    return found;
}

QString name(char32_t code)
{
    char buffer[256];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = u_charName(UChar32(code), U_UNICODE_CHAR_NAME, buffer, sizeof buffer, &error);
    if (U_FAILURE(error) || length <= 0)
        return {};
    return QString::fromLatin1(buffer, length);
}

QString codeText(char32_t code)
{
    return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

namespace {

struct Search
{
    QList<QByteArray> words;
    // Names holding each word as a word of their own come first: "zhe"
    // finds ZHE before DZHE.
    QList<char32_t> whole, inside;
    int limit = 0;
};

bool holdsWord(const QByteArray &name, const QByteArray &word)
{
    for (qsizetype at = name.indexOf(word); at >= 0; at = name.indexOf(word, at + 1)) {
        const qsizetype end = at + word.size();
        const bool starts = at == 0 || name[at - 1] == ' ' || name[at - 1] == '-';
        const bool ends = end == name.size() || name[end] == ' ' || name[end] == '-';
        if (starts && ends)
            return true;
    }
    return false;
}

UBool matchName(void *context, UChar32 code, UCharNameChoice, const char *name, int32_t length)
{
    auto *s = static_cast<Search *>(context);
    const QByteArray text = QByteArray::fromRawData(name, length);
    bool whole = true;
    for (const QByteArray &word : std::as_const(s->words)) {
        if (!text.contains(word))
            return true;
        whole = whole && holdsWord(text, word);
    }
    if (!visible(char32_t(code)))
        return true;
    QList<char32_t> &into = whole ? s->whole : s->inside;
    if (into.size() < s->limit)
        into << char32_t(code);
    return s->whole.size() < s->limit;
}

} // namespace

QList<char32_t> find(const QString &words, int limit)
{
    Search search;
    search.limit = limit;
    QList<char32_t> byCode;
    for (QString word : words.split(u' ', Qt::SkipEmptyParts)) {
        // Names are in capitals, and ASCII.
        search.words << word.toUpper().toLatin1();
        if (word.startsWith(QLatin1String("U+"), Qt::CaseInsensitive))
            word = word.mid(2);
        bool hex = false;
        const uint code = word.toUInt(&hex, 16);
        if (hex && word.size() >= 2 && code <= 0x10FFFF && visible(code))
            byCode << char32_t(code);
    }
    if (search.words.isEmpty() || limit <= 0)
        return {};
    UErrorCode error = U_ZERO_ERROR;
    u_enumCharNames(0, 0x110000, matchName, &search, U_UNICODE_CHAR_NAME, &error);
    QList<char32_t> found = byCode;
    for (const QList<char32_t> *list : {&search.whole, &search.inside})
        for (char32_t c : *list)
            if (!found.contains(c))
                found << c;
    if (found.size() > limit)
        found.resize(limit);
    return found;
}

QString htmlForm(char32_t code)
{
    if (code == '"' || code == '&' || code == '<' || code == '>' || (code >= 160 && code <= 255))
        return charmap::htmlForm(int(code));
    if (code > 127)
        return QStringLiteral("&#%1;").arg(uint(code));
    return QString(QChar(char16_t(code)));
}

} // namespace unicodemap
