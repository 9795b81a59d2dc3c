#include "HeaderLine.h"

namespace headerline {

QList<Cell> cells(const QString &text, const QString &format, double fullWidthTwips)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    const QStringList formats = format.split(QLatin1Char('|'));
    QList<Cell> result;
    for (qsizetype i = 0; i < formats.size(); ++i) {
        const QString &f = formats.at(i);
        Cell cell;
        if (!f.isEmpty()) {
            const QChar a = f.at(0);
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
    qsizetype low = 1, high = text.size(), middle = 0, previous = -1;
    while (low <= high) {
        middle = (low + high) / 2;
        if (middle == previous)
            break;
        previous = middle;
        const double w = width(text.left(middle));
        if (w <= maxWidth) {
            if (w == maxWidth)
                break;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // The last middle tried; a too-wide one gives way to the one before it.
    while (middle > 0 && width(text.left(middle)) > maxWidth)
        --middle;
    return text.left(middle);
}

double offset(Alignment alignment, double cellWidth, double textWidth, double inset)
{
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
