#include "PageGeometry.h"

#include <cmath>

TPageGeometry TPageGeometry::compute(const QPageLayout &paper, int dpiX, int dpiY, double marginLeft,
                                     double marginTop, double marginRight, double marginBottom)
{
    TPageGeometry g;
    g.dpiX = dpiX;
    g.dpiY = dpiY;
    const QSizeF inches = paper.pageSize().size(QPageSize::Inch);
    const bool landscape = paper.orientation() == QPageLayout::Landscape;
    const double wIn = landscape ? inches.height() : inches.width();
    const double hIn = landscape ? inches.width() : inches.height();
    g.paperWidth = int(std::lround(wIn * dpiX));
    g.paperHeight = int(std::lround(hIn * dpiY));
    // The printer's minimum margins are its unprintable strips.
    const QMarginsF minimum = paper.minimumMargins();
    double perUnit = 1.0;
    switch (paper.units()) {
    case QPageLayout::Millimeter: perUnit = 1.0 / 25.4; break;
    case QPageLayout::Point: perUnit = 1.0 / 72.0; break;
    case QPageLayout::Pica: perUnit = 1.0 / 6.0; break;
    case QPageLayout::Didot: perUnit = 0.376 / 25.4; break;
    case QPageLayout::Cicero: perUnit = 4.512 / 25.4; break;
    case QPageLayout::Inch: perUnit = 1.0; break;
    }
    g.offsetX = int(std::lround(minimum.left() * perUnit * dpiX));
    g.offsetY = int(std::lround(minimum.top() * perUnit * dpiY));
    g.printableWidth = g.paperWidth - g.offsetX - int(std::lround(minimum.right() * perUnit * dpiX));
    g.printableHeight = g.paperHeight - g.offsetY - int(std::lround(minimum.bottom() * perUnit * dpiY));

    g.left = g.pxX(marginLeft) - g.offsetX;
    g.top = g.pxY(marginTop) - g.offsetY;
    const int rightInset = g.pxX(marginRight) - (g.paperWidth - g.printableWidth - g.offsetX);
    const int bottomInset = g.pxY(marginBottom) - (g.paperHeight - g.printableHeight - g.offsetY);
    g.pixelPrintWidth = g.printableWidth - g.left - rightInset;
    g.pixelPrintHeight = g.printableHeight - g.top - bottomInset;
    return g;
}

int TPageGeometry::pxX(double twips) const
{
    return int(std::lround(dpiX * twips / 1440.0));
}

int TPageGeometry::pxY(double twips) const
{
    return int(std::lround(dpiY * twips / 1440.0));
}

QSizeF TPageGeometry::textSizeTwips() const
{
    const double l = std::round(twipsX(left)), r = std::round(twipsX(left + pixelPrintWidth));
    const double t = std::round(twipsY(top)), b = std::round(twipsY(top + pixelPrintHeight));
    return QSizeF(r - l, b - t);
}

namespace pageunits {

int toDialog(double twips, int unit)
{
    return unit == Inches ? int(std::lround(twips / 1440.0 * 1000.0)) : int(std::lround(twips / 1440.0 * 25.4 * 100.0));
}

double fromDialog(int value, int unit)
{
    return unit == Inches ? value / 1000.0 * 1440.0 : value / 100.0 / 25.4 * 1440.0;
}

} // namespace pageunits
