/*
 * Backs the Character Map: a fixed table of special symbols, and conversions of a code (32 to 255,
 * or the NonbreakingHyphen marker) to its character, the form the list shows, its HTML form and
 * its keystroke text. Each conversion that does not handle a code itself falls back to
 * character(), which reads the code as one byte in code page 1252.
 */
#include "CharacterMap.h"

#include "common/CodePage.h"

namespace charmap {

namespace {

// Handed out by specials() in this order; each code is a code page 1252 byte or NonbreakingHyphen.
const Special kSpecials[] = {
    {"Long Dash", "Ctrl+Alt+-", 151},
    {"Short Dash", "", 150},
    {"Nonbreaking Hyphen", "Ctrl+Shift+-", NonbreakingHyphen},
    {"Optional Hyphen", "Ctrl+-", 173},
    {"Nonbreaking Space", "Ctrl+Shift+Space", 160},
    {"Copyright", "Ctrl+Alt+C", 169},
    {"Registered", "Ctrl+Alt+R", 174},
    {"Trademark", "Ctrl+Alt+T", 153},
    {"Section", "", 167},
    {"Dots", "Ctrl+Alt+.", 133},
    {"Left Quote", "", 145},
    {"Right Quote", "", 146},
    {"Left Double Quote", "", 147},
    {"Right Double Quote", "", 148},
    {"Left French Quote", "", 171},
    {"Right French Quote", "", 187},
    {"Left Crossover Quote", "", 132},
    {"Right Crossover Quote", "", 147},
};

// The HTML 4 names of the ISO 8859-1 characters 160 to 255.
const char *const kLatin1Names[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

} // namespace

std::span<const Special> specials()
{
    return kSpecials;
}

QString character(int code)
{
    // The marker is negative, so it has to be caught before the range test, which would turn it
    // into an empty string.
    if (code == NonbreakingHyphen)
        return QString(QChar(0x2011));
    if (code < 0 || code > 255)
        return QString();
    return codepage::fromCodePage(QByteArray(1, char(code)), 1252);
}

QString shownSymbol(int code)
{
    // Characters that print as nothing visible get a visible sign in the list; every other code is
    // shown as itself.
    switch (code) {
    case 173: return QStringLiteral("\u00AC");
    case 160: return QStringLiteral("\u00B0");
    case NonbreakingHyphen: return QStringLiteral("-");
    default: return character(code);
    }
}

QString htmlForm(int code)
{
    switch (code) {
    case 34: return QStringLiteral("&quot;");
    case 38: return QStringLiteral("&amp;");
    case 60: return QStringLiteral("&lt;");
    case 62: return QStringLiteral("&gt;");
    case 150:
    case 151:
    // Written as the code's own number: 151 gives "&#151;".
    case 153: return QStringLiteral("&#%1;").arg(code);
    case NonbreakingHyphen: return QStringLiteral("&#8209;");
    default: break;
    }
    // The table is indexed from 160: 160 gives kLatin1Names[0] and so "&nbsp;".
    if (code >= 160 && code <= 255)
        return QLatin1Char('&') + QLatin1String(kLatin1Names[code - 160]) + QLatin1Char(';');
    return character(code);
}

QString keystroke(int code)
{
    // The first arg fills %1 and the second %2, so 169 gives "Keystroke: Alt+0169".
    return QStringLiteral("Keystroke: %1%2").arg(QStringLiteral("Alt+0")).arg(code);
}

} // namespace charmap
