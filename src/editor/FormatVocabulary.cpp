/*
 * Converts the program's format enums and tab stops to Qt's text format types and back. The lookup
 * tables are indexed by enum number, and static_asserts keep each table's size equal to the enum's
 * Count. Values Qt cannot hold itself, such as some underline kinds, tab leaders, bar tabs and
 * list level texts, are stored in textprop properties beside the nearest Qt value, so reading a
 * format back recovers them. Distances convert between points and pixels at 96 pixels per 72
 * points.
 */
#include "FormatVocabulary.h"

#include "TextProperties.h"

#include <QTextBlockFormat>

namespace formatqt {

namespace {

// Example: a 36-point tab stop is 48 pixels.
constexpr double kPxPerPoint = 96.0 / 72.0;

// Indexed by TNumberingStyle: None maps to no list style, Bullet to a disc, then the numbered
// styles in enum order.
constexpr QTextListFormat::Style kNumbering[] = {
    QTextListFormat::ListStyleUndefined, QTextListFormat::ListDisc,       QTextListFormat::ListDecimal,
    QTextListFormat::ListLowerAlpha,     QTextListFormat::ListUpperAlpha, QTextListFormat::ListLowerRoman,
    QTextListFormat::ListUpperRoman,
};
static_assert(std::size(kNumbering) == size_t(TNumberingStyle::Count));

// The style Qt draws for each underline type.
constexpr QTextCharFormat::UnderlineStyle kUnderlineDrawn[] = {
    QTextCharFormat::NoUnderline,     // None
    QTextCharFormat::SingleUnderline, // Single
    QTextCharFormat::SingleUnderline, // Words
    QTextCharFormat::SingleUnderline, // Double
    QTextCharFormat::DotLine,         // Dotted
    QTextCharFormat::DashUnderline,   // Dash
    QTextCharFormat::DashDotLine,     // DashDot
    QTextCharFormat::DashDotDotLine,  // DashDotDot
    QTextCharFormat::WaveUnderline,   // Wave
    QTextCharFormat::SingleUnderline, // Thick
    QTextCharFormat::SingleUnderline, // Hairline
    QTextCharFormat::WaveUnderline,   // DoubleWave
    QTextCharFormat::WaveUnderline,   // HeavyWave
    QTextCharFormat::DashUnderline,   // LongDash
    QTextCharFormat::DashUnderline,   // ThickDash
    QTextCharFormat::DashDotLine,     // ThickDashDot
    QTextCharFormat::DashDotDotLine,  // ThickDashDotDot
    QTextCharFormat::DotLine,         // ThickDotted
    QTextCharFormat::DashUnderline,   // ThickLongDash
};
static_assert(std::size(kUnderlineDrawn) == size_t(TUnderlineStyle::Count));

// The types that are exactly what Qt draws, found back from its style alone.
TUnderlineStyle underlineOfQt(QTextCharFormat::UnderlineStyle style)
{
    switch (style) {
    case QTextCharFormat::NoUnderline: return TUnderlineStyle::None;
    case QTextCharFormat::DotLine: return TUnderlineStyle::Dotted;
    case QTextCharFormat::DashUnderline: return TUnderlineStyle::Dash;
    case QTextCharFormat::DashDotLine: return TUnderlineStyle::DashDot;
    case QTextCharFormat::DashDotDotLine: return TUnderlineStyle::DashDotDot;
    case QTextCharFormat::WaveUnderline: return TUnderlineStyle::Wave;
    // Every other Qt style, including SingleUnderline, reads as Single.
    default: return TUnderlineStyle::Single;
    }
}

} // namespace

Qt::Alignment toQt(TParaAlignment alignment)
{
    switch (alignment) {
    case TParaAlignment::Right: return Qt::AlignRight;
    case TParaAlignment::Centre: return Qt::AlignHCenter;
    case TParaAlignment::Justify: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

TParaAlignment paraAlignmentOf(Qt::Alignment alignment)
{
    const Qt::Alignment a = alignment & Qt::AlignHorizontal_Mask;
    // Right is tested first, then centre, then justify; anything else, including no horizontal
    // flag at all, is Left.
    return a & Qt::AlignRight     ? TParaAlignment::Right
           : a & Qt::AlignHCenter ? TParaAlignment::Centre
           : a & Qt::AlignJustify ? TParaAlignment::Justify
                                  : TParaAlignment::Left;
}

QTextListFormat::Style toQt(TNumberingStyle numbering)
{
    // An out-of-range style number falls back to None before indexing the table.
    return kNumbering[size_t(fromPartNumber(int(numbering), TNumberingStyle::None))];
}

TNumberingStyle numberingOf(QTextListFormat::Style style)
{
    if (style == QTextListFormat::ListStyleUndefined)
        return TNumberingStyle::None;
    // The search starts at Arabic, so any bullet shape other than an exact numbered style (disc,
    // circle, square) ends as Bullet.
    for (int i = int(TNumberingStyle::Arabic); i < int(TNumberingStyle::Count); ++i)
        if (kNumbering[i] == style)
            return TNumberingStyle(i);
    return TNumberingStyle::Bullet;
}

TNumberingFormat numberingFormatOf(const QTextListFormat &format)
{
    if (!format.hasProperty(textprop::ListTemplate))
        return TNumberingFormat::Period; // what a list without a level text shows
    // The characters around the level's number.
    QString around;
    for (QChar c : format.stringProperty(textprop::ListTemplate))
        around += c.unicode() < 9 ? QChar(u'x') : c;
    // "(x)" must be tested before the ')' ending, which it also has. Example: a template of
    // placeholder then ')' gives "x)", which is Parenthesis.
    if (around == QLatin1String("(x)"))
        return TNumberingFormat::Parentheses;
    if (around.endsWith(u')'))
        return TNumberingFormat::Parenthesis;
    if (around.endsWith(u'.'))
        return TNumberingFormat::Period;
    return TNumberingFormat::Plain;
}

void setNumberingFormat(QTextListFormat &format, TNumberingFormat numberingFormat)
{
    // The list level, clamped to 0..8, is stored as the character with that code. It serves as the
    // placeholder that numberingFormatOf reads back as 'x'.
    const QChar number(char16_t(qBound(0, format.intProperty(textprop::ListLevel), 8)));
    switch (numberingFormat) {
    case TNumberingFormat::Parenthesis: format.setProperty(textprop::ListTemplate, QString(number) + u')'); break;
    case TNumberingFormat::Parentheses: format.setProperty(textprop::ListTemplate, u'(' + QString(number) + u')'); break;
    case TNumberingFormat::Plain: format.setProperty(textprop::ListTemplate, QString(number)); break;
    default: format.setProperty(textprop::ListTemplate, QString(number) + u'.'); break;
    }
}

TUnderlineStyle underlineOf(const QTextCharFormat &format)
{
    const int kind = format.intProperty(textprop::UnderlineKind);
    // A stored kind from 1 up to Count-1 wins over Qt's own style; 0 or any other value defers to
    // Qt.
    if (kind > 0 && kind < int(TUnderlineStyle::Count))
        return TUnderlineStyle(kind);
    if (format.underlineStyle() == QTextCharFormat::NoUnderline && !format.fontUnderline())
        return TUnderlineStyle::None;
    return underlineOfQt(format.underlineStyle());
}

void setUnderline(QTextCharFormat &format, TUnderlineStyle underline)
{
    // An out-of-range underline becomes Single.
    underline = fromPartNumber(int(underline), TUnderlineStyle::Single);
    const QTextCharFormat::UnderlineStyle drawn = kUnderlineDrawn[size_t(underline)];
    format.setUnderlineStyle(drawn);
    // Always set, 0 when Qt's style tells, so that merging the format replaces an earlier type.
    const bool told = underline == TUnderlineStyle::None || underlineOfQt(drawn) == underline;
    format.setProperty(textprop::UnderlineKind, told ? 0 : int(underline));
}

QList<TTabStop> tabStopsOf(const QTextBlockFormat &format)
{
    const QList<int> leaders = format.property(textprop::TabLeaders).value<QList<int>>();
    const QList<int> bars = format.property(textprop::TabBars).value<QList<int>>();
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    QList<TTabStop> stops;
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        TTabStop t;
        // Qt's tab positions are pixels; stops are points.
        t.position = tabs[i].position / kPxPerPoint;
        // A stop whose index is listed in the bars list is a bar tab, whatever Qt type it carries.
        t.alignment = bars.contains(int(i))                          ? TTabAlignment::tbaWordBar
                      : tabs[i].type == QTextOption::CenterTab      ? TTabAlignment::tbaCenter
                      : tabs[i].type == QTextOption::RightTab       ? TTabAlignment::tbaRight
                      : tabs[i].type == QTextOption::DelimiterTab   ? TTabAlignment::tbaDecimal
                                                                    : TTabAlignment::tbaLeft;
        // A missing or out-of-range leader entry reads as none.
        t.leader = fromPartNumber(leaders.value(i, 0), TTabLeader::tblNone);
        stops << t;
    }
    return stops;
}

void setTabStops(QTextBlockFormat &format, const QList<TTabStop> &stops)
{
    QList<QTextOption::Tab> tabs;
    QList<int> leaders, bars;
    bool anyLeader = false;
    for (const TTabStop &t : stops) {
        QTextOption::TabType type = QTextOption::LeftTab;
        switch (t.alignment) {
        case TTabAlignment::tbaCenter: type = QTextOption::CenterTab; break;
        case TTabAlignment::tbaRight: type = QTextOption::RightTab; break;
        case TTabAlignment::tbaDecimal: type = QTextOption::DelimiterTab; break;
        case TTabAlignment::tbaWordBar: bars << int(tabs.size()); break; // Qt has no bar: it stops like a left tab
        default: break;
        }
        // Decimal tabs align on '.'.
        tabs << QTextOption::Tab(t.position * kPxPerPoint, type, type == QTextOption::DelimiterTab ? QChar(u'.') : QChar());
        leaders << partNumber(t.leader);
        anyLeader = anyLeader || t.leader != TTabLeader::tblNone;
    }
    format.setTabPositions(tabs);
    // Empty lists rather than none, so that merging the format replaces what a paragraph had.
    format.setProperty(textprop::TabLeaders, QVariant::fromValue(anyLeader ? leaders : QList<int>()));
    format.setProperty(textprop::TabBars, QVariant::fromValue(bars));
}

TLineSpacingRule lineSpacingOf(const QTextBlockFormat &f, double *amount)
{
    *amount = 0;
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // Proportional heights of exactly 150 and 200 are the named rules.
        if (f.lineHeight() == 150)
            return TLineSpacingRule::OneAndHalf;
        if (f.lineHeight() == 200)
            return TLineSpacingRule::Double;
        if (f.lineHeight() != 100) {
            *amount = f.lineHeight() / 100.0;
            return TLineSpacingRule::Multiple;
        }
        return TLineSpacingRule::Single;
    case QTextBlockFormat::MinimumHeight:
        *amount = f.lineHeight() / kPxPerPoint;
        return TLineSpacingRule::AtLeast;
    case QTextBlockFormat::FixedHeight:
        *amount = f.lineHeight() / kPxPerPoint;
        return TLineSpacingRule::Exactly;
    default:
        // Single height, line distance and any other type read as Single.
        return TLineSpacingRule::Single;
    }
}

void setLineSpacing(QTextBlockFormat &f, TLineSpacingRule rule, double amount)
{
    switch (rule) {
    case TLineSpacingRule::OneAndHalf: f.setLineHeight(150, QTextBlockFormat::ProportionalHeight); break;
    case TLineSpacingRule::Double: f.setLineHeight(200, QTextBlockFormat::ProportionalHeight); break;
    case TLineSpacingRule::AtLeast: f.setLineHeight(amount * kPxPerPoint, QTextBlockFormat::MinimumHeight); break;
    case TLineSpacingRule::Exactly: f.setLineHeight(amount * kPxPerPoint, QTextBlockFormat::FixedHeight); break;
    // Example: an amount of 1.2 lines is stored as 120% proportional height.
    case TLineSpacingRule::Multiple: f.setLineHeight(amount * 100, QTextBlockFormat::ProportionalHeight); break;
    // Single, and any rule not named above, writes 100 with SingleHeight.
    default: f.setLineHeight(100, QTextBlockFormat::SingleHeight); break;
    }
}

} // namespace formatqt
