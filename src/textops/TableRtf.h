#pragma once

#include <QByteArray>
#include <QRgb>

#include <optional>

// What the Insert Table dialog and the two toolbar pickers ask for. No colour
// (std::nullopt) is a value of its own: a table without fill or without a
// border colour, never black.
struct TTableRequest
{
    int rows = 1;
    int columns = 1;
    std::optional<QRgb> fill;
    std::optional<QRgb> border;
    int borderWidth = 0; // twips; 0 writes no border words
    int width = 0;       // twips, the whole table
};

// The one generator of inserted tables: a request becomes the exact RTF
// fragment the editor reads in at the caret, and the values the dialog and
// the pickers turn into requests.
namespace tablertf {

// Width of one cell: the table's width shared out, rounded once (a half to
// the even neighbour); the boundaries are multiples of it.
int cellWidth(int tableWidth, int columns);

QByteArray fragment(const TTableRequest &request);

// A length shown in the dialog (centimetres for unit 0, inches for unit 1)
// in twips.
int twipsFromShown(double value, int measureUnit);
// A border width in points, in twips.
int borderTwips(double points);
// The dialog's first width: 80 per cent of the printable width (twips),
// in whole centimetres or inches.
double defaultShownWidth(double printableTwips, int measureUnit);

// The table picker's request: 1-point black borders, no fill, 80 per cent
// of the printable width (printer pixels at a horizontal resolution).
TTableRequest pickedTable(int rows, int columns, int printablePixels, int dpiX);
// The column picker's request: one borderless row across the printable width.
TTableRequest pickedColumns(int columns, int printablePixels, int dpiX);

} // namespace tablertf
