/*
 * Turns page numbers, dates and times into text and substitutes them into header and footer lines.
 * expand calls the formatters only for the macros it replaces, and replaceMacro guards each
 * substitution.
 */
#include "PrintMacros.h"

#include <QLocale>

namespace printmacros {

namespace {

QString roman(int n)
{
    static const char *const hundreds[] = {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"};
    static const char *const tens[] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
    static const char *const units[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    // Thousands are written as repeated M, so 4000 is "MMMM"; 1994 takes M, then CM, XC and IV,
    // giving "MCMXCIV".
    if (n < 1 || n > 5000)
        return QStringLiteral("?????");
    QString s(n / 1000, QLatin1Char('M'));
    s += QLatin1String(hundreds[n / 100 % 10]);
    s += QLatin1String(tens[n / 10 % 10]);
    s += QLatin1String(units[n % 10]);
    return s;
}

QString letters(int n)
{
    // Below 1 the form is undefined; such numbers are written as digits.
    if (n < 1)
        return QString::number(n);
    // A single letter is repeated once per round of 26: 27 gives index 0 twice, "aa", and 52 gives
    // index 25 twice, "zz".
    return QString((n - 1) / 26 + 1, QChar(u'a' + (n - 1) % 26));
}

void replaceMacro(QString &text, const QString &macro, const QString &replacement)
{
    // When the replacement contains the macro, no occurrence is replaced, so the text keeps the
    // literal macro.
    if (!replacement.contains(macro))
        text.replace(macro, replacement);
}

} // namespace

QString pageNumberText(int n, int format)
{
    switch (format) {
    case LowercaseLetters:
        return letters(n);
    case UppercaseLetters:
        return letters(n).toUpper();
    case LowercaseRoman:
        return roman(n).toLower();
    case UppercaseRoman:
        return roman(n);
    default:
        // An unknown format falls back to digits, the same as ArabicNumbers.
        return QString::number(n);
    }
}

QString dateText(const QDateTime &when, const QString &code)
{
    const QLocale locale;
    if (code == QLatin1String("dddddd"))
        return locale.toString(when.date(), QLocale::LongFormat);
    if (code == QLatin1String("yyyy-mm-dd"))
        return when.date().toString(QStringLiteral("yyyy-MM-dd"));
    return locale.toString(when.date(), QLocale::ShortFormat);
}

QString timeText(const QDateTime &when, const QString &code)
{
    const QLocale locale;
    if (code == QLatin1String("t"))
        return locale.toString(when.time(), QLocale::ShortFormat);
    // Any code other than "t" gives the long time.
    return locale.toString(when.time(), QLocale::LongFormat);
}

QString expand(const QString &text, const Values &v)
{
    QString s = text;
    replaceMacro(s, QStringLiteral("{$PAGE}"), pageNumberText(v.pageNumber, v.pageNumberFormat));
    // The date and time texts are built only when the line uses them.
    if (s.contains(QLatin1String("{$DATE}")))
        replaceMacro(s, QStringLiteral("{$DATE}"), dateText(v.now, v.dateFormat));
    if (s.contains(QLatin1String("{$TIME}")))
        replaceMacro(s, QStringLiteral("{$TIME}"), timeText(v.now, v.timeFormat));
    replaceMacro(s, QStringLiteral("{$TITLE}"), v.title);
    return s;
}

} // namespace printmacros
