#include "TextConversions.h"

#include "common/CodePage.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

namespace textconv {

namespace {

// The structural conversions only look at ASCII characters, so one template
// serves byte strings and Unicode strings alike.
template <class S> struct Chars;
template <> struct Chars<QByteArray> {
    using C = char;
    static C of(char c) { return c; }
};
template <> struct Chars<QString> {
    using C = QChar;
    static C of(char c) { return QLatin1Char(c); }
};

template <class S> S lit(const char *text)
{
    if constexpr (std::is_same_v<S, QByteArray>)
        return QByteArray(text);
    else
        return QString::fromLatin1(text);
}

template <class S> S tabsToSpacesT(const S &text)
{
    S out = text;
    out.replace(lit<S>("\t"), lit<S>("        "));
    return out;
}

template <class S> S spacesToTabsT(const S &text)
{
    // Counting the run of blanks ahead, not cutting out eight characters at
    // every position, keeps long selections linear and free of allocations.
    const auto space = Chars<S>::of(' ');
    S out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype run = 0;
        while (run < 8 && i + run < n && text.at(i + run) == space)
            ++run;
        if (run == 8) {
            out += Chars<S>::of('\t');
            i += 8;
        } else {
            out += text.at(i);
            ++i;
        }
    }
    return out;
}

template <class S> S linesToParagraphT(const S &text)
{
    S s = text;
    s.replace(lit<S>("\r\r"), lit<S>("[EMPTY_LINE]"));
    s.replace(lit<S>("\r-"), lit<S>("[DASH_LINE]"));
    s.replace(lit<S>(" \r"), lit<S>(" "));
    s.replace(lit<S>("\r"), lit<S>(" "));
    s.replace(lit<S>("[DASH_LINE]"), lit<S>("\r-"));
    s.replace(lit<S>("[EMPTY_LINE]"), lit<S>("\r\r"));
    return s;
}

template <class S> S paragraphToLinesT(const S &text, int width)
{
    if (width < 1)
        return text;
    // The rule steps back only within the current line, so the result is
    // built as it goes: inserting into the text instead would move the whole
    // rest of it for every break.
    const auto space = Chars<S>::of(' ');
    const auto cr = Chars<S>::of('\r');
    S out;
    out.reserve(text.size() + text.size() / qMax(width, 1) + 1);
    const qsizetype length = text.size();
    qsizetype emitted = 0; // text before this index is in `out`
    qsizetype i = 0;       // the character being read
    int n = 1;             // its column
    while (i < length) {
        if (n == width) {
            qsizetype q = i;
            int m = n;
            while (text.at(q) != space && m > 1) {
                --q;
                --m;
            }
            const qsizetype breakAfter = text.at(q) == space ? q : i;
            out += text.mid(emitted, breakAfter - emitted + 1);
            out += cr;
            emitted = i = breakAfter + 1;
            n = 1;
        } else {
            if (text.at(i) == cr)
                n = 0;
            ++i;
            ++n;
        }
    }
    out += text.mid(emitted);
    return out;
}

template <class S> S joinParagraphsT(const S &text)
{
    S s = text;
    s.replace(lit<S>(" \r"), lit<S>(" "));
    s.replace(lit<S>("\r"), lit<S>(" "));
    return s;
}

template <class S> S trimLowT(const S &text)
{
    qsizetype first = 0, last = text.size();
    auto low = [](auto c) {
        if constexpr (std::is_same_v<decltype(c), char>)
            return uchar(c) <= 32;
        else
            return c.unicode() <= 32;
    };
    while (first < last && low(text.at(first)))
        ++first;
    while (last > first && low(text.at(last - 1)))
        --last;
    return first == 0 && last == text.size() ? text : text.mid(first, last - first);
}

template <class S> S clearHtmlT(const S &text)
{
    // Copied past the tags rather than removing each one in place, which
    // would move the rest of the text for every tag.
    const auto open = Chars<S>::of('<'), close = Chars<S>::of('>');
    S out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype tag = text.indexOf(open, i);
        const qsizetype end = tag < 0 ? -1 : text.indexOf(close, tag);
        if (end < 0) {
            out += text.mid(i); // an unclosed "<" and what follows stay
            break;
        }
        out += text.mid(i, tag - i);
        i = end + 1;
    }
    return trimLowT(out);
}

QChar titleCaseStep(QChar c, bool &wordStart)
{
    const char16_t u = c.unicode();
    if (u == ' ' || u == '\r' || u == '\n' || u == '\t' || u == '(') {
        wordStart = true;
        return c;
    }
    if (wordStart) {
        wordStart = false;
        return c.toUpper();
    }
    return c;
}

// Each character through the code page, mapped by `f` when the result
// still fits in one byte of the page.
QByteArray perCharacter(const QByteArray &text, int codePage, QChar (*f)(QChar, bool &))
{
    const QString chars = codepage::fromCodePage(text, codePage);
    if (chars.size() != text.size())
        return text; // not a one-byte page: leave the text alone
    QByteArray out = text;
    bool state = true;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const QChar mapped = f(chars.at(i), state);
        if (mapped == chars.at(i))
            continue;
        const QByteArray b = codepage::toCodePage(QString(mapped), codePage);
        if (b.size() == 1 && codepage::fromCodePage(b, codePage) == QString(mapped))
            out[i] = b[0];
    }
    return out;
}

QChar upperStep(QChar c, bool &) { return c.toUpper(); }
QChar lowerStep(QChar c, bool &) { return c.toLower(); }

const uchar kKoiHigh[64] = {
    // 0x80 - 0xBF of KOI8 into Windows-1251; 0xA3 and 0xB3 are the letter yo.
    0x2D, 0xA6, 0x2D, 0xAC, 0x4C, 0x2D, 0x2B, 0x2B, 0x54, 0x2B, 0x2B, 0x2D, 0x2D, 0x2D, 0xA6, 0xA6,
    0x2D, 0x2D, 0x2D, 0xAF, 0xA6, 0x95, 0x76, 0xA2, 0xBA, 0xAA, 0xA0, 0xBF, 0xB0, 0xA4, 0xB7, 0xA1,
    0x3D, 0xA6, 0x2D, 0xB8, 0xE3, 0xE3, 0xAC, 0xAC, 0xAC, 0x4C, 0x4C, 0x4C, 0x2D, 0x2D, 0x2D, 0xA6,
    0xA6, 0xA6, 0xA6, 0xA8, 0xA6, 0xA6, 0x54, 0x54, 0x54, 0xA6, 0xA6, 0xA6, 0x2B, 0x2B, 0x2B, 0xB9,
};

// KOI8-R letters 0xC0..0xFF in Windows-1251.
const uchar kKoiLetters[64] = {
    0xFE, 0xE0, 0xE1, 0xF6, 0xE4, 0xE5, 0xF4, 0xE3, 0xF5, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE,
    0xEF, 0xFF, 0xF0, 0xF1, 0xF2, 0xF3, 0xE6, 0xE2, 0xFC, 0xFB, 0xE7, 0xF8, 0xFD, 0xF9, 0xF7, 0xFA,
    0xDE, 0xC0, 0xC1, 0xD6, 0xC4, 0xC5, 0xD4, 0xC3, 0xD5, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE,
    0xCF, 0xDF, 0xD0, 0xD1, 0xD2, 0xD3, 0xC6, 0xC2, 0xDC, 0xDB, 0xC7, 0xD8, 0xDD, 0xD9, 0xD7, 0xDA,
};

struct WinToKoi {
    uchar table[256];
    WinToKoi()
    {
        for (int i = 0; i < 256; ++i)
            table[i] = uchar(i);
        for (int k = 0; k < 64; ++k)
            table[kKoiLetters[k]] = uchar(0xC0 + k);
        const uchar back[][2] = {{0x95, 0x95}, {0xA0, 0x9A}, {0xA1, 0x9F}, {0xA2, 0x97}, {0xA4, 0x9D}, {0xA6, 0xBB},
                                 {0xA7, 0x15}, {0xA8, 0xB3}, {0xAA, 0x99}, {0xAC, 0xA8}, {0xAF, 0x93}, {0xB0, 0x9C},
                                 {0xB6, 0x14}, {0xB7, 0x9E}, {0xB8, 0xA3}, {0xB9, 0xBF}, {0xBA, 0x98}, {0xBF, 0x9B}};
        for (const auto &b : back)
            table[b[0]] = b[1];
    }
};

QByteArray mapBytes(const QByteArray &text, uchar (*map)(uchar))
{
    QByteArray out = text;
    for (char &c : out)
        c = char(map(uchar(c)));
    return out;
}

} // namespace

QByteArray toUpper(const QByteArray &text, int codePage) { return perCharacter(text, codePage, upperStep); }
QByteArray toLower(const QByteArray &text, int codePage) { return perCharacter(text, codePage, lowerStep); }
QByteArray toTitle(const QByteArray &text, int codePage)
{
    return perCharacter(toLower(text, codePage), codePage, titleCaseStep);
}

QString toUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = c.toUpper();
    return out;
}

QString toLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = c.toLower();
    return out;
}

QString toTitle(const QString &text)
{
    QString out = toLower(text);
    bool wordStart = true;
    for (QChar &c : out)
        c = titleCaseStep(c, wordStart);
    return out;
}

QByteArray rot13(const QByteArray &text)
{
    QByteArray out = text;
    for (char &c : out) {
        if (c >= 'A' && c <= 'Z')
            c = char((c - 'A' + 13) % 26 + 'A');
        else if (c >= 'a' && c <= 'z')
            c = char((c - 'a' + 13) % 26 + 'a');
    }
    return out;
}

QString rot13(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z')
            c = QChar(char16_t((u - 'A' + 13) % 26 + 'A'));
        else if (u >= 'a' && u <= 'z')
            c = QChar(char16_t((u - 'a' + 13) % 26 + 'a'));
    }
    return out;
}

QByteArray tabsToSpaces(const QByteArray &t) { return tabsToSpacesT(t); }
QByteArray spacesToTabs(const QByteArray &t) { return spacesToTabsT(t); }
QByteArray linesToParagraph(const QByteArray &t) { return linesToParagraphT(t); }
QByteArray paragraphToLines(const QByteArray &t, int w) { return paragraphToLinesT(t, w); }
QByteArray joinParagraphs(const QByteArray &t) { return joinParagraphsT(t); }
QByteArray clearHtml(const QByteArray &t) { return clearHtmlT(t); }
QString tabsToSpaces(const QString &t) { return tabsToSpacesT(t); }
QString spacesToTabs(const QString &t) { return spacesToTabsT(t); }
QString linesToParagraph(const QString &t) { return linesToParagraphT(t); }
QString paragraphToLines(const QString &t, int w) { return paragraphToLinesT(t, w); }
QString joinParagraphs(const QString &t) { return joinParagraphsT(t); }
QString clearHtml(const QString &t) { return clearHtmlT(t); }
QByteArray trimLow(const QByteArray &t) { return trimLowT(t); }
QString trimLow(const QString &t) { return trimLowT(t); }

uchar koi8ToWin1251(uchar b)
{
    if (b < 0x80) {
        switch (b) {
        case 0x0F: return 0xA4;
        case 0x14: return 0xB6;
        case 0x15: return 0xA7;
        default: return b;
        }
    }
    if (b < 0xC0)
        return kKoiHigh[b - 0x80];
    return kKoiLetters[b - 0xC0];
}

uchar win1251ToKoi8(uchar b)
{
    static const WinToKoi tables;
    return tables.table[b];
}

QByteArray koi8ToWin1251(const QByteArray &text) { return mapBytes(text, koi8ToWin1251); }
QByteArray win1251ToKoi8(const QByteArray &text) { return mapBytes(text, win1251ToKoi8); }

QByteArray oemToAnsi(const QByteArray &text, int oemCodePage, int ansiCodePage)
{
    return codepage::toCodePage(codepage::fromCodePage(text, oemCodePage), ansiCodePage);
}

QByteArray ansiToOem(const QByteArray &text, int ansiCodePage, int oemCodePage)
{
    return codepage::toCodePage(codepage::fromCodePage(text, ansiCodePage), oemCodePage);
}

QString mapThroughCodePages(const QString &text, int fromCodePage, int toCodePage, uchar (*map)(uchar))
{
    // The two pages as tables, made once: a character takes part when it is
    // one byte of the first page that reads back as itself. Asking the
    // converters character by character would make a long selection crawl.
    QHash<char16_t, uchar> byteOf;
    QString charOf[256];
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        const QString c = codepage::fromCodePage(one, fromCodePage);
        if (c.size() == 1 && codepage::toCodePage(c, fromCodePage) == one && !byteOf.contains(c.at(0).unicode()))
            byteOf.insert(c.at(0).unicode(), uchar(b));
        charOf[b] = codepage::fromCodePage(one, toCodePage);
    }
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const auto it = byteOf.constFind(c.unicode());
        if (it == byteOf.cend()) {
            out += c; // not in the page: untouched
            continue;
        }
        const uchar mapped = map ? map(*it) : *it;
        out += charOf[mapped].size() == 1 ? charOf[mapped] : QString(c);
    }
    return out;
}

QString recode(const QString &text, int fromCodePage, int toCodePage)
{
    return mapThroughCodePages(text, fromCodePage, toCodePage, nullptr);
}

} // namespace textconv
