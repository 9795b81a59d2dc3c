#include "MeasureUnits.h"

#include <cmath>

namespace units {

double pointsPerUnit(int measureUnit)
{
    return measureUnit == Inches ? 72.0 : 72.0 / 2.54;
}

QString suffix(int measureUnit)
{
    return measureUnit == Inches ? QStringLiteral("''") : QStringLiteral(" cm");
}

double toUnits(double points, int measureUnit)
{
    return points / pointsPerUnit(measureUnit);
}

double toPoints(double value, int measureUnit)
{
    return value * pointsPerUnit(measureUnit);
}

int roundEven(double value)
{
    // Lengths typed in centimetres land a hair beside a half (0.3175 cm is
    // 9 pt minus a rounding error): what is a half to nine decimals counts as one.
    const double snapped = std::round(value * 1e9) / 1e9;
    const double floor = std::floor(snapped);
    const double fraction = snapped - floor;
    if (fraction == 0.5)
        return int(std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
    return int(std::lround(snapped));
}

int twips(double value, int measureUnit)
{
    return roundEven(measureUnit == Inches ? value * 1440.0 : value / 2.54 * 1440.0);
}

double fromTwips(double twips, int measureUnit)
{
    const double inches = twips / 1440.0;
    return measureUnit == Inches ? inches : inches * 2.54;
}

int wholePoints(double points)
{
    return roundEven(points);
}

double tabPoints(double value, int measureUnit)
{
    return roundEven(toPoints(value, measureUnit) * 20) / 20.0;
}

QString tabText(double points, int measureUnit)
{
    return QString::asprintf("%4.2f", toUnits(points, measureUnit));
}

bool readTabText(const QString &text, double *value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok); // QString::toDouble reads the C locale's point
    if (ok && std::isfinite(v))
        *value = v;
    return ok && std::isfinite(v);
}

} // namespace units
