#include "TableRtf.h"

#include "MeasureUnits.h"

#include <QtGlobal>


namespace tablertf {

namespace {

using units::roundEven;

QByteArray colourEntry(std::optional<QRgb> colour)
{
    const QRgb c = colour.value_or(0);
    return "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
           QByteArray::number(qBlue(c)) + ';';
}

} // namespace

int cellWidth(int tableWidth, int columns)
{
    return roundEven(double(tableWidth) / qMax(1, columns));
}

QByteArray fragment(const TTableRequest &request)
{
    const int rows = qMax(1, request.rows);
    const int columns = qMax(1, request.columns);
    const int w = cellWidth(request.width, columns);

    QByteArray rtf = "{\\rtf1";
    // Both entries are written when either colour is given: the border is
    // always colour 1 and the fill colour 2.
    if (request.fill || request.border)
        rtf += "{\\colortbl ;" + colourEntry(request.border) + colourEntry(request.fill) + '}';
    rtf += "\\trowd";

    QByteArray cell;
    if (request.fill)
        cell += "\\clcbpat2";
    if (request.borderWidth > 0) {
        const QByteArray width = QByteArray::number(request.borderWidth);
        const QByteArray colour = request.border ? QByteArray("\\brdrcf1") : QByteArray();
        for (const char *side : {"\\clbrdrl", "\\clbrdrt", "\\clbrdrr", "\\clbrdrb"})
            cell += side + QByteArray("\\brdrw") + width + colour;
        cell += ' ';
    }
    for (int k = 1; k <= columns; ++k)
        rtf += cell + "\\cellx" + QByteArray::number(qint64(k) * w);

    QByteArray row = "\\intbl";
    for (int k = 0; k < columns; ++k)
        row += "\\cell";
    row += "\\row\r\n";
    rtf.reserve(rtf.size() + row.size() * rows + 1);
    for (int r = 0; r < rows; ++r)
        rtf += row;
    rtf += '}';
    return rtf;
}

int twipsFromShown(double value, int measureUnit)
{
    return units::twips(value, measureUnit);
}

int borderTwips(double points)
{
    return roundEven(points * 20.0);
}

double defaultShownWidth(double printableTwips, int measureUnit)
{
    return roundEven(units::fromTwips(printableTwips * 0.8, measureUnit));
}

TTableRequest pickedTable(int rows, int columns, int printablePixels, int dpiX)
{
    TTableRequest r;
    r.rows = rows;
    r.columns = columns;
    r.border = qRgb(0, 0, 0);
    r.borderWidth = 20;
    r.width = roundEven(double(printablePixels) * 1152.0 / qMax(1, dpiX));
    return r;
}

TTableRequest pickedColumns(int columns, int printablePixels, int dpiX)
{
    TTableRequest r;
    r.rows = 1;
    r.columns = qBound(1, columns, 7);
    r.width = roundEven(double(printablePixels) * 1440.0 / qMax(1, dpiX));
    return r;
}

} // namespace tablertf
