/*
 * Lays out one header or footer line in three steps: cells pairs each "|"-separated text part with
 * its cell format, fit cuts a text to a width by bisection, and offset places the text inside its
 * cell.
 */
#include "HeaderLine.h"

namespace headerline {

QList<Cell> cells(const QString &text, const QString &format, double fullWidthTwips)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    const QStringList formats = format.split(QLatin1Char('|'));
    QList<Cell> result;
    // The formats fix the cell count: text parts beyond them are dropped, and missing parts become
    // empty texts through value.
    for (qsizetype i = 0; i < formats.size(); ++i) {
        const QString &f = formats.at(i);
        Cell cell;
        if (!f.isEmpty()) {
            const QChar a = f.at(0);
            // Any first character other than ">" or "^", "<" included, gives Left.
            cell.alignment = a == QLatin1Char('>') ? Right : a == QLatin1Char('^') ? Centred : Left;
        }
        bool ok = false;
        const double width = f.mid(1).trimmed().toDouble(&ok);
        cell.widthTwips = ok ? width : fullWidthTwips;
        cell.text = parts.value(i);
        result << cell;
    }
    return result;
}

QString fit(const QString &text, double maxWidth, const std::function<double(const QString &)> &width)
{
    if (width(text) <= maxWidth)
        return text;
    // The longest fitting leading part lies below the full length; each
    // length is measured once.
    qsizetype low = 1, high = text.size() - 1, best = 0;
    while (low <= high) {
        const qsizetype middle = (low + high) / 2;
        const double w = width(text.left(middle));
        if (w > maxWidth) {
            high = middle - 1;
            continue;
        }
        best = middle;
        if (w == maxWidth)
            break;
        low = middle + 1;
    }
    return text.left(best);
}

double offset(Alignment alignment, double cellWidth, double textWidth, double inset)
{
    // room means the text leaves more than inset free: in a 1000-wide cell with inset 12, a
    // 500-wide Right text starts at 488, but a 995-wide one starts at 5, flush right.
    const bool room = textWidth < cellWidth - inset;
    switch (alignment) {
    case Right:
        return cellWidth - textWidth - (room ? inset : 0);
    case Centred:
        return (cellWidth - textWidth) / 2;
    default:
        return room ? inset : 0;
    }
}

} // namespace headerline
