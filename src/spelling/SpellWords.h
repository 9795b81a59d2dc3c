#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// How the spell checker cuts text into words and which words it does not
// ask the dictionary about.
//
// A word is a run of letters of any script (with their combining marks),
// digits and apostrophes, the typographic ones (U+2019, U+02BC) included;
// any other character ends it. Apostrophes at either end are quotation
// marks, not part of the word. Markup is what follows a "<" up to the next
// ">" or the end of the line.
namespace spellwords {

// The option bits of the checker, as the Spelling settings keep them.
enum Option {
    SuggestFromUserDict = 0x1,
    IgnoreAllCaps = 0x2,
    IgnoreMixedDigits = 0x4,
    IgnoreRomanNumerals = 0x8,
};
int optionBits(bool suggestFromUserDict, bool ignoreAllCaps, bool ignoreMixedDigits, bool ignoreRomanNumerals);

bool isWordCharacter(char32_t c);
bool isApostrophe(char32_t c);

struct TWord
{
    int start = 0;   // index in the text
    int length = 0;  // in UTF-16 units
    QString text;
    bool inMarkup = false;
};

// Walks a text word by word, keeping track of markup from the start it was
// given (which should be the start of a line).
class TWordScanner
{
public:
    explicit TWordScanner(QStringView text, int from = 0);
    // The next word, false at the end of the text.
    bool next(TWord &word);

private:
    QStringView m_text;
    int m_pos;
    bool m_markup = false;
};

// Every word of a text; with skipMarkup, the ones inside markup are left out.
QList<TWord> words(QStringView text, bool skipMarkup = false);

// The form the dictionary is asked about: typographic apostrophes become the
// plain one the dictionaries are written with.
QString lookupForm(const QString &word);

// Words the option bits say are never reported: upper-case words, words
// holding digits, Roman numerals.
bool skippedByOptions(const QString &word, int options);
bool isRomanNumeral(const QString &word);

} // namespace spellwords
