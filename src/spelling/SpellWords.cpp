/*
 * Cuts text into words and decides which ones are checked. TWordScanner walks a QStringView one
 * code point at a time, grows each word over word characters, trims apostrophes off its ends and
 * flags it when it lies inside markup; words() collects what it yields. lookupForm, isRomanNumeral
 * and skippedByOptions then look at a word's text alone, with the option bits that optionBits
 * packs.
 */
#include "SpellWords.h"

#include <QRegularExpression>

namespace spellwords {

namespace {

// A high surrogate followed by a low one is read as one code point of two units; any other unit, a
// lone surrogate included, counts alone with one unit.
char32_t codePointAt(QStringView text, int i, int *units)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    *units = 1;
    return c.unicode();
}

bool endsLine(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

} // namespace

int optionBits(bool suggestFromUserDict, bool ignoreAllCaps, bool ignoreMixedDigits, bool ignoreRomanNumerals)
{
    return (suggestFromUserDict ? SuggestFromUserDict : 0) | (ignoreAllCaps ? IgnoreAllCaps : 0)
        | (ignoreMixedDigits ? IgnoreMixedDigits : 0) | (ignoreRomanNumerals ? IgnoreRomanNumerals : 0);
}

bool isApostrophe(char32_t c)
{
    return c == U'\'' || c == U'\u2019' || c == U'\u02BC';
}

// Letters, marks and numbers of every script count, plus the three apostrophes; a lone surrogate
// has its own category, falls to the default and ends a word.
bool isWordCharacter(char32_t c)
{
    if (isApostrophe(c))
        return true;
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

TWordScanner::TWordScanner(QStringView text, int from)
    : m_text(text)
    , m_pos(qBound(0, from, int(text.size())))
{
}

bool TWordScanner::next(TWord &word)
{
    const int n = int(m_text.size());
    while (m_pos < n) {
        int units = 1;
        if (!isWordCharacter(codePointAt(m_text, m_pos, &units))) {
            const QChar c = m_text[m_pos];
            // Markup state changes only at characters that are not word characters, so a word
            // takes the state set by the last "<", ">" or line end before it: in "<b>x", "b" is in
            // markup and "x" is not.
            if (c == u'<')
                m_markup = true;
            else if (c == u'>' || endsLine(c))
                m_markup = false;
            ++m_pos;
            continue;
        }
        int start = m_pos;
        int end = m_pos;
        while (end < n) {
            const char32_t cp = codePointAt(m_text, end, &units);
            if (!isWordCharacter(cp))
                break;
            end += units;
        }
        // The scan resumes after the untrimmed run, so trimmed apostrophes are never read again as
        // a word of their own.
        m_pos = end;
        // Quotation marks around a word are not part of it.
        while (start < end && isApostrophe(m_text[start].unicode()))
            ++start;
        while (end > start && isApostrophe(m_text[end - 1].unicode()))
            --end;
        // A run made only of apostrophes, such as "''", trims to nothing and yields no word.
        if (start == end)
            continue;
        word.start = start;
        word.length = end - start;
        word.text = m_text.mid(start, end - start).toString();
        word.inMarkup = m_markup;
        return true;
    }
    return false;
}

QList<TWord> words(QStringView text, bool skipMarkup)
{
    QList<TWord> out;
    TWordScanner scanner(text);
    TWord w;
    while (scanner.next(w))
        if (!(skipMarkup && w.inMarkup))
            out << w;
    return out;
}

QString lookupForm(const QString &word)
{
    QString out = word;
    for (QChar &c : out)
        if (c == QChar(0x2019) || c == QChar(0x02BC))
            c = u'\'';
    return out;
}

// Every group of the pattern may match nothing, so the empty string would match; hence the isEmpty
// test. "XIV" and "MCMXCIX" match, "IIII" and "xiv" do not.
bool isRomanNumeral(const QString &word)
{
    // Never destroyed: the marking worker may still ask while the program
    // ends and the statics go.
    static const QRegularExpression &upper = *new QRegularExpression(
        QStringLiteral("^M{0,4}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})$"));
    // Upper case only: in lower case too many short words ("mix", "dix")
    // would read as numerals.
    return !word.isEmpty() && upper.match(word).hasMatch();
}

bool skippedByOptions(const QString &word, int options)
{
    bool letters = false, lower = false, digits = false;
    for (const QChar c : word) {
        if (c.isLetter()) {
            letters = true;
            // A single lower-case or title-case letter keeps the word from counting as all caps.
            lower = lower || c.isLower() || c.isTitleCase();
        } else if (c.isNumber()) {
            digits = true;
        }
    }
    // Any digit is enough: "1999" and "R2D2" are both skipped under IgnoreMixedDigits, while
    // IgnoreAllCaps needs at least one letter.
    if ((options & IgnoreMixedDigits) && digits)
        return true;
    if ((options & IgnoreAllCaps) && letters && !lower)
        return true;
    if ((options & IgnoreRomanNumerals) && isRomanNumeral(word))
        return true;
    return false;
}

} // namespace spellwords
