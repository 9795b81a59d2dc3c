#pragma once

#include <QString>

// Lengths as the formatting dialogs show them: centimetres or inches by the
// "MeasureUnit" setting (0 centimetres, 1 inches), over points. The zoom of
// the editor never enters.
namespace units {

constexpr int Centimeters = 0;
constexpr int Inches = 1;

// Points in one shown unit: 72 for an inch, 72 / 2.54 for a centimetre.
double pointsPerUnit(int measureUnit);
// What follows a shown length: " cm" or "''".
QString suffix(int measureUnit);

double toUnits(double points, int measureUnit);
double toPoints(double value, int measureUnit);

// The nearest whole number, a half going to the even neighbour.
int roundEven(double value);
// A length shown in units, in whole twips.
int twips(double value, int measureUnit);
// A length in twips, in shown units.
double fromTwips(double twips, int measureUnit);
// Indents and the numbering tab are kept as whole points.
int wholePoints(double points);
// A tab position typed in units, in points kept to the twip.
double tabPoints(double value, int measureUnit);

// A tab position as the Tabs dialog lists it: two decimals, a point as the
// decimal separator, at least four characters wide.
QString tabText(double points, int measureUnit);
// A listed position read back (a point as the decimal separator); false
// when the text is not a number.
bool readTabText(const QString &text, double *value);

} // namespace units
