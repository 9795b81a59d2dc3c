#include "RtfTokenizer.h"

#include <limits>

namespace {

inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Control words are at most 32 letters and numbers at most 10 digits; longer
// ones are cut, not trusted.
constexpr int kMaxWord = 32;
constexpr int kMaxDigits = 10;

} // namespace

int rtfHexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

RtfToken RtfTokenizer::next()
{
    RtfToken t;
    const qsizetype n = m_data.size();
    const char *d = m_data.data();
    while (m_pos < n) {
        const char c = d[m_pos];
        if (c == '{') {
            ++m_pos;
            t.type = RtfToken::GroupOpen;
            return t;
        }
        if (c == '}') {
            ++m_pos;
            t.type = RtfToken::GroupClose;
            return t;
        }
        if (c == '\r' || c == '\n') {
            ++m_pos;
            continue;
        }
        if (c != '\\') {
            const qsizetype start = m_pos;
            while (m_pos < n) {
                const char x = d[m_pos];
                if (x == '{' || x == '}' || x == '\\' || x == '\r' || x == '\n')
                    break;
                ++m_pos;
            }
            t.type = RtfToken::Text;
            t.bytes = m_data.sliced(start, m_pos - start);
            return t;
        }
        // A backslash.
        ++m_pos;
        if (m_pos >= n)
            return t; // a lone backslash at the very end
        const char s = d[m_pos];
        if (isLetter(s)) {
            const qsizetype start = m_pos;
            while (m_pos < n && isLetter(d[m_pos]) && m_pos - start < kMaxWord)
                ++m_pos;
            while (m_pos < n && isLetter(d[m_pos]))
                ++m_pos; // the rest of an overlong word is dropped
            t.type = RtfToken::ControlWord;
            t.name = m_data.sliced(start, qMin<qsizetype>(m_pos - start, kMaxWord));
            bool negative = false;
            if (m_pos < n && d[m_pos] == '-' && m_pos + 1 < n && isDigit(d[m_pos + 1])) {
                negative = true;
                ++m_pos;
            }
            if (m_pos < n && isDigit(d[m_pos])) {
                qint64 v = 0;
                int digits = 0;
                while (m_pos < n && isDigit(d[m_pos])) {
                    if (digits < kMaxDigits)
                        v = v * 10 + (d[m_pos] - '0');
                    ++digits;
                    ++m_pos;
                }
                if (negative)
                    v = -v;
                v = qBound(qint64(std::numeric_limits<int>::min()), v, qint64(std::numeric_limits<int>::max()));
                t.hasParam = true;
                t.param = int(v);
            }
            if (m_pos < n && d[m_pos] == ' ')
                ++m_pos; // the delimiting space belongs to the word
            if (t.name == "bin" && t.hasParam) {
                // The payload is raw bytes, braces and backslashes included.
                const qsizetype len = qBound(qsizetype(0), qsizetype(t.param), n - m_pos);
                t.type = RtfToken::Binary;
                t.bytes = m_data.sliced(m_pos, len);
                m_pos += len;
            }
            return t;
        }
        if (s == '\'') {
            ++m_pos;
            const int hi = m_pos < n ? rtfHexValue(d[m_pos]) : -1;
            const int lo = m_pos + 1 < n ? rtfHexValue(d[m_pos + 1]) : -1;
            if (hi < 0 || lo < 0) {
                // A broken escape is dropped with the one hex digit it had;
                // what follows is read as usual.
                if (hi >= 0)
                    ++m_pos;
                continue;
            }
            m_pos += 2;
            t.type = RtfToken::HexByte;
            t.byte = static_cast<unsigned char>(hi * 16 + lo);
            return t;
        }
        ++m_pos;
        if (s == '\r' || s == '\n') {
            // A backslash before a line end is a paragraph mark.
            t.type = RtfToken::ControlWord;
            t.name = "par";
            return t;
        }
        t.type = RtfToken::ControlSymbol;
        t.symbol = s;
        return t;
    }
    t.type = RtfToken::End;
    return t;
}
