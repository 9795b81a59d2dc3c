#include "TextOccurrences.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace textoccurrences {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool wholeWordAt(QStringView text, qsizetype at, qsizetype length)
{
    const bool before = at > 0 && isWordChar(text[at - 1]);
    const bool after = at + length < text.size() && isWordChar(text[at + length]);
    return !before && !after;
}

// What a text character must look like to stand where a needle character
// stands: equal after OR-ing `orMask`; with `anyWide` every character above
// ASCII qualifies too (its case folding is left to the full comparison).
struct Probe
{
    char16_t value = 0;
    char16_t orMask = 0;
    bool anyWide = false;

    bool fits(char16_t c) const { return char16_t(c | orMask) == value || (anyWide && c >= 0x80); }
};

// False when the character needs the general comparison (outside ASCII
// without regard to case).
bool makeProbe(QChar needle, bool matchCase, Probe &probe)
{
    const char16_t c = needle.unicode();
    if (matchCase) {
        probe = {c, 0, false};
        return true;
    }
    if (c >= 0x80)
        return false;
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    probe = letter ? Probe{char16_t(c | 0x20), 0x20, true} : Probe{c, 0, true};
    return true;
}

// The first candidate at or after `from` whose first and last characters fit
// and whose whole text equals the needle; -1 when none. Candidates are
// found eight characters at a time, the way the first and last characters
// of a needle rule most places out at once.
qsizetype scan(QStringView text, QStringView needle, const Probe &first, const Probe &last, bool matchCase,
               qsizetype from)
{
    const qsizetype n = text.size(), len = needle.size();
    const char16_t *p = text.utf16();
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const char16_t *q = needle.utf16();
    auto equalAt = [&](qsizetype at) {
        if (matchCase)
            return std::memcmp(p + at, q, std::size_t(len) * sizeof(char16_t)) == 0;
        // ASCII letters compared by their case bit; anything outside ASCII
        // goes to the full case folding.
        for (qsizetype k = 0; k < len; ++k) {
            const char16_t t = p[at + k], c = q[k];
            if (t == c)
                continue;
            if (t >= 0x80 || c >= 0x80)
                return QStringView(p + at, len).compare(needle, cs) == 0;
            const char16_t lower = c | 0x20;
            if ((t | 0x20) != lower || lower < u'a' || lower > u'z')
                return false;
        }
        return true;
    };
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i firstValue = _mm_set1_epi16(short(first.value)), firstMask = _mm_set1_epi16(short(first.orMask));
    const __m128i lastValue = _mm_set1_epi16(short(last.value)), lastMask = _mm_set1_epi16(short(last.orMask));
    const __m128i high = _mm_set1_epi16(short(0xFF80)), zero = _mm_setzero_si128(), ones = _mm_set1_epi16(-1);
    const __m128i firstWide = first.anyWide ? ones : zero, lastWide = last.anyWide ? ones : zero;
    for (; i + len - 1 + 8 <= n; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + len - 1));
        const __m128i aWide = _mm_and_si128(_mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(a, high), zero), ones), firstWide);
        const __m128i bWide = _mm_and_si128(_mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(b, high), zero), ones), lastWide);
        const __m128i fa = _mm_or_si128(_mm_cmpeq_epi16(_mm_or_si128(a, firstMask), firstValue), aWide);
        const __m128i fb = _mm_or_si128(_mm_cmpeq_epi16(_mm_or_si128(b, lastMask), lastValue), bWide);
        unsigned bits = unsigned(_mm_movemask_epi8(_mm_and_si128(fa, fb)));
        while (bits) {
            const int k = __builtin_ctz(bits) / 2;
            bits &= ~(3u << (2 * k));
            if (equalAt(i + k))
                return i + k;
        }
    }
#endif
    for (; i + len <= n; ++i)
        if (first.fits(p[i]) && last.fits(p[i + len - 1]) && equalAt(i))
            return i;
    return -1;
}

} // namespace

QString needleOf(const QString &typed)
{
    QString needle = typed;
    needle.replace(QLatin1String("\r\n"), QString(QChar::ParagraphSeparator));
    needle.replace(u'\r', QChar::ParagraphSeparator);
    needle.replace(u'\n', QChar::ParagraphSeparator);
    return needle;
}

qsizetype next(QStringView text, QStringView needle, quint8 options, qsizetype from)
{
    const qsizetype len = needle.size();
    if (len == 0 || from < 0)
        return -1;
    const bool matchCase = options & CaseSensitive;
    Probe first, last;
    const bool probed = makeProbe(needle.front(), matchCase, first) && makeProbe(needle.back(), matchCase, last);
    for (qsizetype at = from; at + len <= text.size(); ++at) {
        at = probed ? scan(text, needle, first, last, matchCase, at)
                    : text.indexOf(needle, at, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
        if (at < 0)
            return -1;
        if (!(options & WholeWordsOnly) || wholeWordAt(text, at, len))
            return at;
    }
    return -1;
}

} // namespace textoccurrences
