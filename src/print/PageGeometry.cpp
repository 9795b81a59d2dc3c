/*
 * Turns paper size, the printer's minimum margins and user margins in twips into a text rectangle
 * in device pixels, measured from the top left of the printable area. It also converts margin
 * values between twips and the page setup dialog's units.
 */
#include "PageGeometry.h"

#include <QRectF>

#include <cmath>

TPageGeometry TPageGeometry::compute(const QPageLayout &paper, int dpiX, int dpiY, double marginLeft,
                                     double marginTop, double marginRight, double marginBottom)
{
    TPageGeometry g;
    g.dpiX = dpiX;
    g.dpiY = dpiY;
    // Points to pixels at 72 points per inch, e.g. 612 points at 600 dpi is 5100 pixels.
    const auto pxX = [dpiX](double points) { return int(std::lround(points / 72.0 * dpiX)); };
    const auto pxY = [dpiY](double points) { return int(std::lround(points / 72.0 * dpiY)); };
    const QRectF full = paper.fullRectPoints(); // turned with the orientation
    g.paperWidth = pxX(full.width());
    g.paperHeight = pxY(full.height());
    // The printer's minimum margins are its unprintable strips.
    QPageLayout inPoints = paper;
    inPoints.setUnits(QPageLayout::Point);
    const QMarginsF minimum = inPoints.minimumMargins();
    g.offsetX = pxX(minimum.left());
    g.offsetY = pxY(minimum.top());
    g.printableWidth = g.paperWidth - g.offsetX - pxX(minimum.right());
    g.printableHeight = g.paperHeight - g.offsetY - pxY(minimum.bottom());

    // Margins count from the paper edge, so the unprintable strip comes off: a 1440-twip margin at
    // 600 dpi with a 100-pixel strip gives left 500.
    g.left = g.pxX(marginLeft) - g.offsetX;
    g.top = g.pxY(marginTop) - g.offsetY;
    // The right unprintable strip is what remains of the paper width after the printable width and
    // the left strip; the bottom works the same way.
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
    // Each edge is rounded to whole twips before subtracting, so the size is the difference of
    // rounded positions.
    const double l = std::round(twipsX(left)), r = std::round(twipsX(left + pixelPrintWidth));
    const double t = std::round(twipsY(top)), b = std::round(twipsY(top + pixelPrintHeight));
    return QSizeF(r - l, b - t);
}

namespace pageunits {

int toDialog(double twips, int unit)
{
    // E.g. 1440 twips is 1000 thousandths of an inch or 2540 hundredths of a millimetre.
    return unit == Inches ? int(std::lround(twips / 1440.0 * 1000.0)) : int(std::lround(twips / 1440.0 * 25.4 * 100.0));
}

double fromDialog(int value, int unit)
{
    // Undoes toDialog; as toDialog rounds, a margin can come back up to half a dialog unit away
    // from what it was.
    return unit == Inches ? value / 1000.0 * 1440.0 : value / 100.0 / 25.4 * 1440.0;
}

} // namespace pageunits
