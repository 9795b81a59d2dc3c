/*
 * Pure arithmetic behind the small editor commands, with no window state. It covers zoom ratios
 * stepped by 12/10 and printed as percents, first-line indents snapped to step multiples, colour
 * inversion, the three window styles and their layouts, the symbol characters, and the RTF picture
 * group for a placeable metafile. Each function works only on its arguments and constant tables,
 * so callers may use them in any order.
 */
#include "SmallCommands.h"

#include <QtEndian>

#include <cmath>
#include <numeric>

namespace smallcmd {

namespace {

Ratio reduced(long long numerator, long long denominator)
{
    // Both parts are divided by their gcd. gcd(0,0) is 0, hence the guard. The long long values
    // are narrowed back to int only after the division.
    const long long g = std::gcd(numerator, denominator);
    return {int(numerator / (g ? g : 1)), int(denominator / (g ? g : 1))};
}

Ratio orOne(Ratio zoom)
{
    // A non-positive part would make the zoom zero or negative, so such a zoom becomes 1/1.
    return zoom.numerator <= 0 || zoom.denominator <= 0 ? Ratio{1, 1} : zoom;
}

} // namespace

Ratio larger(Ratio zoom)
{
    zoom = orOne(zoom);
    // Example: 1/1 gives 12/10, which reduces by 2 to 6/5. In the other direction, smaller(6/5)
    // gives 60/60, which is 1/1 again.
    return reduced(zoom.numerator * 12LL, zoom.denominator * 10LL);
}

Ratio smaller(Ratio zoom)
{
    zoom = orOne(zoom);
    return reduced(zoom.numerator * 10LL, zoom.denominator * 12LL);
}

bool parseZoomPercent(const QString &text, int *percent)
{
    QString digits = text;
    digits.remove(QLatin1Char('%'));
    bool ok = false;
    const int value = digits.trimmed().toInt(&ok);
    if (!ok || value <= 0)
        return false;
    *percent = value;
    return true;
}

QString zoomPercentText(Ratio zoom)
{
    zoom = orOne(zoom);
    // The quotient is rounded to a whole percent, so 6/5 prints as 120%.
    return QStringLiteral("%1%").arg(qRound(100.0 * zoom.numerator / zoom.denominator));
}

double increasedIndent(double firstIndent, double step)
{
    if (step <= 0)
        return firstIndent;
    // Rounds to the nearest multiple of the step: 10 pt with a 36 pt step gives 46/36, which
    // rounds to 1, so the result is 36.
    return std::round((firstIndent + step) / step) * step;
}

double decreasedIndent(double firstIndent, double leftIndent, double step)
{
    if (step <= 0)
        return firstIndent;
    // Example: 72 with step 36 and leftIndent -60 first gives 36. Because 36 - 60 < 0, the result
    // becomes 60.
    double first = std::round((firstIndent - step) / step) * step;
    if (first < 0)
        first = 0;
    // The other lines' indent is relative to the first line's: together they
    // never go left of the margin.
    if (first + leftIndent < 0)
        first = -leftIndent;
    return first;
}

QColor inverse(const QColor &color)
{
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue());
}

bool Layout::operator==(const Layout &o) const
{
    for (int i = 0; i < 5; ++i)
        if (bars[i] != o.bars[i])
            return false;
    return rulers == o.rulers && statusBar == o.statusBar;
}

Layout layoutOf(Style style)
{
    switch (style) {
    case Style::Notepad: return {{false, false, false, false, false}, false, true};
    case Style::Classic: return {{true, true, false, false, false}, true, true};
    case Style::Advanced: break;
    }
    // Advanced, and any value outside the enum, falls through to showing everything.
    return {{true, true, true, true, true}, true, true};
}

int styleMatching(const Layout &layout)
{
    // The three styles are tried in enum order, so the first exact match wins.
    for (int s = 0; s < 3; ++s)
        if (layoutOf(Style(s)) == layout)
            return s;
    return -1;
}

const QList<int> &scalableFontSizes()
{
    static const QList<int> sizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

QChar symbolFor(const QString &commandName)
{
    // Windows-1252 0x97, 0xA9, 0xAE, 0x99, 0x85.
    if (commandName == QLatin1String("InsertLongDashCmd"))
        return QChar(0x2014);
    if (commandName == QLatin1String("InsertCopyrightCmd"))
        return QChar(0x00A9);
    if (commandName == QLatin1String("InsertRegisteredCmd"))
        return QChar(0x00AE);
    if (commandName == QLatin1String("InsertTrademarkCmd"))
        return QChar(0x2122);
    if (commandName == QLatin1String("InsertDotsCmd"))
        return QChar(0x2026);
    return {};
}

QByteArray metafileRtf(int widthPixels, int heightPixels, const QByteArray &metafile)
{
    QByteArray out = "{\\rtf1\\ansi\\deff0{\\pict\\wmetafile8\\picw";
    // Example: 100 pixels give picw 2650 and picwgoal 1500.
    out += QByteArray::number(qRound(widthPixels * 26.5)) + "\\pich" + QByteArray::number(qRound(heightPixels * 26.5));
    out += "\\picwgoal" + QByteArray::number(widthPixels * 15) + "\\pichgoal" + QByteArray::number(heightPixels * 15);
    out += "\r\n";
    // The first 22 bytes, the placeable header, are left out of the hex.
    out += metafile.mid(22).toHex().toUpper();
    out += "\r\n}}";
    return out;
}

bool placeableSize(const QByteArray &metafile, int *width, int *height)
{
    // At least 22 bytes are required before the fields at offsets 6 to 15 are read, and the first
    // four bytes must equal the expected key.
    if (metafile.size() < 22 || qFromLittleEndian<quint32>(metafile.constData()) != 0x9AC6CDD7u)
        return false;
    const auto *p = metafile.constData();
    const int left = qFromLittleEndian<qint16>(p + 6), top = qFromLittleEndian<qint16>(p + 8);
    const int right = qFromLittleEndian<qint16>(p + 10), bottom = qFromLittleEndian<qint16>(p + 12);
    const int inch = qFromLittleEndian<quint16>(p + 14);
    if (inch == 0)
        return false;
    *width = qRound(std::abs(right - left) * 96.0 / inch);
    *height = qRound(std::abs(bottom - top) * 96.0 / inch);
    return true;
}

} // namespace smallcmd
