#include "OccurrenceFinder.h"

#include "TextOccurrences.h"

#include <QChar>
#include <QHash>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// How often a character turns up in ordinary text, roughly. Places are
// ruled out by the two rarest characters of the search text ("software" is
// looked for at its "f" and "w", not at "s" and "e").
int commonness(char16_t c)
{
    static constexpr char kLetters[] = "etaoinsrhldcumfpgwybvkxjqz"; // most common first
    if (c == u' ')
        return 1000;
    if (c >= u'a' && c <= u'z')
        return 900 - 30 * int(std::strchr(kLetters, char(c)) - kLetters);
    if (c >= u'A' && c <= u'Z')
        return 120 - 4 * int(std::strchr(kLetters, char(c | 0x20)) - kLetters);
    if (c == u',' || c == u'.' || c == QChar::ParagraphSeparator)
        return 150;
    if (c >= u'0' && c <= u'9')
        return 60;
    return c < 0x80 ? 30 : 10;
}

// The bytes one place of the search text may be; a few at most, so that a
// scan compares each of them.
constexpr int kMaxValues = 4;

// The search text put into the bytes of one narrow document.
struct BytePlan
{
    QByteArray needle;           // its bytes; without regard to case, their fold labels
    std::array<uchar, 256> fold; // each byte's label: equal labels, equal without case
    std::array<bool, 256> word;  // bytes of letters, digits and "_"
    bool matchCase = false;
    qsizetype at[2] = {0, 0};    // the two places candidates are picked by
    uchar values[2][kMaxValues] = {};
    int valueCount = 1;          // the most values either place has
};

enum class Planned { Ready, NoMatch, Unsupported };

Planned plan(const TSearchText &text, QStringView needle, bool matchCase, BytePlan &p)
{
    const int bytes = text.alphabetSize();
    p.matchCase = matchCase;
    // Labels: the byte itself with regard to case; else the folded
    // character for ASCII ones, and for others the first byte of the
    // document's alphabet with that folded character.
    QHash<char16_t, uchar> labelOf;
    QHash<char16_t, uchar> byteOf;
    for (int b = 0; b < 256; ++b) {
        const char16_t c = b < bytes ? text.charOf(uchar(b)) : 0;
        p.word[b] = b < bytes && (QChar(c).isLetterOrNumber() || c == u'_');
        if (b >= bytes) {
            p.fold[b] = uchar(b);
            continue;
        }
        if (b >= 0x80)
            byteOf.insert(c, uchar(b));
        if (matchCase) {
            p.fold[b] = uchar(b);
            continue;
        }
        const char16_t f = QChar(c).toCaseFolded().unicode();
        if (f < 0x80) {
            p.fold[b] = uchar(f);
        } else {
            auto it = labelOf.find(f);
            if (it == labelOf.end())
                it = labelOf.insert(f, uchar(b));
            p.fold[b] = *it;
        }
    }
    p.needle.resize(needle.size());
    for (qsizetype i = 0; i < needle.size(); ++i) {
        const char16_t c = needle[i].unicode();
        if (QChar::isSurrogate(c))
            return Planned::NoMatch; // the document has no such character
        if (matchCase) {
            const auto it = c < 0x80 ? byteOf.cend() : byteOf.constFind(c);
            if (c >= 0x80 && it == byteOf.cend())
                return Planned::NoMatch;
            p.needle[i] = char(c < 0x80 ? uchar(c) : *it);
            continue;
        }
        const char16_t f = QChar(c).toCaseFolded().unicode();
        const auto it = f < 0x80 ? labelOf.cend() : labelOf.constFind(f);
        if (f >= 0x80 && it == labelOf.cend())
            return Planned::NoMatch;
        p.needle[i] = char(f < 0x80 ? uchar(f) : *it);
    }
    // The two rarest places whose bytes are few enough to compare.
    auto valuesAt = [&](qsizetype i, uchar out[kMaxValues]) {
        int n = 0;
        for (int b = 0; b < bytes; ++b)
            if (p.fold[b] == uchar(p.needle[i])) {
                if (n == kMaxValues)
                    return 0;
                out[n++] = uchar(b);
            }
        for (int k = n; k < kMaxValues; ++k)
            out[k] = out[0];
        return n;
    };
    int best[2] = {INT_MAX, INT_MAX};
    qsizetype found = 0;
    for (qsizetype i = 0; i < needle.size(); ++i) {
        const char16_t c = needle[i].unicode();
        int weight = commonness(c);
        if (!matchCase)
            weight += commonness(QChar(c).toUpper().unicode()) + commonness(QChar(c).toLower().unicode());
        uchar values[kMaxValues];
        if (weight >= best[1] || valuesAt(i, values) == 0)
            continue;
        ++found;
        if (weight < best[0]) {
            best[1] = best[0];
            p.at[1] = p.at[0];
            best[0] = weight;
            p.at[0] = i;
        } else {
            best[1] = weight;
            p.at[1] = i;
        }
    }
    if (found == 0)
        return Planned::Unsupported;
    if (found == 1)
        p.at[1] = p.at[0];
    for (int k = 0; k < 2; ++k)
        p.valueCount = std::max(p.valueCount, valuesAt(p.at[k], p.values[k]));
    return Planned::Ready;
}

bool equalAt(const BytePlan &p, const uchar *at)
{
    const uchar *q = reinterpret_cast<const uchar *>(p.needle.constData());
    const qsizetype n = p.needle.size();
    if (p.matchCase)
        return std::memcmp(at, q, std::size_t(n)) == 0;
    for (qsizetype k = 0; k < n; ++k)
        if (p.fold[at[k]] != q[k])
            return false;
    return true;
}

bool fits(const uchar values[kMaxValues], uchar b)
{
    for (int k = 0; k < kMaxValues; ++k)
        if (b == values[k])
            return true;
    return false;
}

// Candidates one at a time: the tail of a text, and machines without AVX2.
qsizetype scanPlain(const BytePlan &p, const uchar *text, qsizetype size, qsizetype from)
{
    for (qsizetype i = from; i + p.needle.size() <= size; ++i)
        if (fits(p.values[0], text[i + p.at[0]]) && fits(p.values[1], text[i + p.at[1]]) && equalAt(p, text + i))
            return i;
    return -1;
}

#if defined(__x86_64__)
template<int N>
__attribute__((target("avx2"), always_inline)) inline __m256i fitting(const __m256i (&values)[kMaxValues], __m256i x)
{
    __m256i any = _mm256_cmpeq_epi8(x, values[0]);
    for (int j = 1; j < N; ++j)
        any = _mm256_or_si256(any, _mm256_cmpeq_epi8(x, values[j]));
    return any;
}

// Thirty-two candidates at a time: only where both rare places fit is the
// whole search text compared. N is how many bytes a place may be (one with
// regard to case, mostly two without).
template<int N>
__attribute__((target("avx2"))) qsizetype scanAvx2(const BytePlan &p, const uchar *text, qsizetype size,
                                                    qsizetype from)
{
    __m256i v[2][kMaxValues];
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < kMaxValues; ++j)
            v[k][j] = _mm256_set1_epi8(char(p.values[k][j]));
    const qsizetype len = p.needle.size();
    qsizetype i = from;
    for (; i + 32 + len - 1 <= size; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + i + p.at[0]));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + i + p.at[1]));
        for (unsigned bits = unsigned(_mm256_movemask_epi8(_mm256_and_si256(fitting<N>(v[0], a), fitting<N>(v[1], b)))); bits;
             bits &= bits - 1) {
            const qsizetype at = i + __builtin_ctz(bits);
            if (equalAt(p, text + at))
                return at;
        }
    }
    return scanPlain(p, text, size, i);
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

qsizetype scan(const BytePlan &p, const uchar *text, qsizetype size, qsizetype from)
{
#if defined(__x86_64__)
    if (hasAvx2())
        return p.valueCount == 1 ? scanAvx2<1>(p, text, size, from)
             : p.valueCount == 2 ? scanAvx2<2>(p, text, size, from)
                                 : scanAvx2<kMaxValues>(p, text, size, from);
#endif
    return scanPlain(p, text, size, from);
}

} // namespace

TOccurrenceFinder::TOccurrenceFinder(const QString &typed, quint8 options)
    : m_needle(textoccurrences::needleOf(typed))
    , m_options(options)
{
}

void TOccurrenceFinder::each(const TSearchText &text, const std::function<bool(qsizetype)> &found) const
{
    if (m_needle.isEmpty())
        return;
    BytePlan p;
    const Planned planned =
        text.isNarrow() ? plan(text, m_needle, m_options & textoccurrences::CaseSensitive, p) : Planned::Unsupported;
    if (planned == Planned::NoMatch)
        return;
    if (planned == Planned::Unsupported) {
        const QString wide = text.toString();
        for (qsizetype at = textoccurrences::next(wide, m_needle, m_options, 0); at >= 0 && found(at);
             at = textoccurrences::next(wide, m_needle, m_options, at + 1)) {
        }
        return;
    }
    const auto *bytes = reinterpret_cast<const uchar *>(text.bytes().data());
    const qsizetype size = text.size(), len = m_needle.size();
    const bool wholeWords = m_options & textoccurrences::WholeWordsOnly;
    for (qsizetype at = scan(p, bytes, size, 0); at >= 0; at = scan(p, bytes, size, at + 1)) {
        if (wholeWords && ((at > 0 && p.word[bytes[at - 1]]) || (at + len < size && p.word[bytes[at + len]])))
            continue;
        if (!found(at))
            return;
    }
}
