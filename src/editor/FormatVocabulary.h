#pragma once

#include <QList>
#include <QTextCharFormat>
#include <QTextListFormat>
#include <QTextOption>

#include <type_traits>

// The words every layer uses for formatting: the RTF reader and writer, the
// editor, the ruler, the format bar and the dialogs. Each enum's underlying
// numbers are the ones the program's settings and plug-ins exchange, so the
// only conversion to numbers is partNumber()/fromPartNumber() below; the
// conversions to Qt's own types are the functions at the end, in one place.

enum class TParaAlignment { Left, Right, Centre, Justify, Count };

// The ruler's names. A bar tab draws a vertical line and moves no text.
enum class TTabAlignment { tbaLeft, tbaCenter, tbaRight, tbaDecimal, tbaWordBar, Count };

// tblDouble is RTF's \tleq, tblMiddleDots its \tlmdot.
enum class TTabLeader { tblNone, tblDotted, tblDashed, tblUnderlined, tblThick, tblDouble, tblMiddleDots, Count };

// AtLeast and Exactly take an amount in points, Multiple one in lines.
enum class TLineSpacingRule { Single, OneAndHalf, Double, AtLeast, Exactly, Multiple, Count };

enum class TNumberingStyle { None, Bullet, Arabic, LowerLetters, UpperLetters, LowerRoman, UpperRoman, Count };

// How a number stands: "x)", "(x)", "x." or "x".
enum class TNumberingFormat { Parenthesis, Parentheses, Period, Plain, Count };

// The underline types of the editor; Qt draws some of them itself, the
// others are kept beside its nearest style so that they are written back.
enum class TUnderlineStyle {
    None,
    Single,
    Words,
    Double,
    Dotted,
    Dash,
    DashDot,
    DashDotDot,
    Wave,
    Thick,
    Hairline,
    DoubleWave,
    HeavyWave,
    LongDash,
    ThickDash,
    ThickDashDot,
    ThickDashDotDot,
    ThickDotted,
    ThickLongDash,
    Count
};

template <typename E>
concept FormatWord = std::is_enum_v<E> && requires { E::Count; };

template <FormatWord E>
constexpr int partNumber(E value)
{
    return int(value);
}

// A number from outside (settings, a plug-in); one out of range gives `fallback`.
template <FormatWord E>
constexpr E fromPartNumber(int number, E fallback = E(0))
{
    return number >= 0 && number < int(E::Count) ? E(number) : fallback;
}

// Every value of an enum, for tables and tests.
template <FormatWord E>
QList<E> allValues()
{
    QList<E> all;
    for (int i = 0; i < int(E::Count); ++i)
        all << E(i);
    return all;
}

// A tab stop of a paragraph: its position in points from the paragraph's left edge.
struct TTabStop
{
    double position = 0;
    TTabAlignment alignment = TTabAlignment::tbaLeft;
    TTabLeader leader = TTabLeader::tblNone;

    bool operator==(const TTabStop &o) const = default;
};

namespace formatqt {

Qt::Alignment toQt(TParaAlignment alignment);
TParaAlignment paraAlignmentOf(Qt::Alignment alignment);

QTextListFormat::Style toQt(TNumberingStyle numbering);
// Every bullet shape Qt has counts as the bullet.
TNumberingStyle numberingOf(QTextListFormat::Style style);
// The number's format of a list, and setting it (its level text).
TNumberingFormat numberingFormatOf(const QTextListFormat &format);
void setNumberingFormat(QTextListFormat &format, TNumberingFormat numberingFormat);

// The underline of a character format, and setting one (None clears it).
TUnderlineStyle underlineOf(const QTextCharFormat &format);
void setUnderline(QTextCharFormat &format, TUnderlineStyle underline);

// The tab stops of a paragraph format, and setting them.
QList<TTabStop> tabStopsOf(const QTextBlockFormat &format);
void setTabStops(QTextBlockFormat &format, const QList<TTabStop> &tabs);

// The line-spacing rule and its amount (points, or lines for Multiple).
TLineSpacingRule lineSpacingOf(const QTextBlockFormat &format, double *amount);
void setLineSpacing(QTextBlockFormat &format, TLineSpacingRule rule, double amount);

} // namespace formatqt
