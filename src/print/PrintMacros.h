#pragma once

#include <QDateTime>
#include <QString>

// The texts a header or footer line is made of: page numbers in their five
// forms, the date and time codes the page options offer, and the macros.
namespace printmacros {

enum PageNumberFormat { ArabicNumbers, LowercaseLetters, UppercaseLetters, LowercaseRoman, UppercaseRoman };

// n in the given form: letters repeat (27 "aa", 28 "bb"); Roman numerals
// cover 1 to 5000 and are "?????" outside.
QString pageNumberText(int n, int format);

// The five codes the page options offer: "ddddd", "dddddd", "yyyy-mm-dd",
// "t", "tt". Any other code gives the short date (or, for a code starting
// with "t", the long time).
QString dateText(const QDateTime &when, const QString &code);
QString timeText(const QDateTime &when, const QString &code);

struct Values
{
    int pageNumber = 1;      // counter plus offset
    int pageNumberFormat = ArabicNumbers;
    QDateTime now;
    QString dateFormat = QStringLiteral("ddddd");
    QString timeFormat = QStringLiteral("tt");
    QString title;
};

// Replaces "{$PAGE}", "{$DATE}", "{$TIME}", "{$TITLE}" in that order. A macro
// whose replacement holds the macro itself stays as it is.
QString expand(const QString &text, const Values &values);

} // namespace printmacros
