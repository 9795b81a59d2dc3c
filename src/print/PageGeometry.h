#pragma once

#include <QPageLayout>
#include <QSize>

// Where the text of a printed page goes, in device pixels whose origin is the
// top left corner of the printable area. Margins are twips measured from the
// paper's edges; the unprintable strips are taken off them.
struct TPageGeometry
{
    int dpiX = 1200, dpiY = 1200;
    int paperWidth = 0, paperHeight = 0;         // physical paper
    int printableWidth = 0, printableHeight = 0; // W, H
    int offsetX = 0, offsetY = 0;                // unprintable strip left and top
    int left = 0, top = 0;                       // text area in the printable area
    int pixelPrintWidth = 0, pixelPrintHeight = 0;

    // paper: size, orientation and the printer's unprintable margins (its
    // minimum margins); its own margins are not used.
    static TPageGeometry compute(const QPageLayout &paper, int dpiX, int dpiY, double marginLeft, double marginTop,
                                 double marginRight, double marginBottom);

    int pxX(double twips) const;
    int pxY(double twips) const;
    double twipsX(double pixels) const { return pixels / dpiX * 1440.0; }
    double twipsY(double pixels) const { return pixels / dpiY * 1440.0; }
    // The text rectangle's width and height in twips, as the editor gets it.
    QSizeF textSizeTwips() const;
};

// The page setup dialog works in hundredths of a millimetre or thousandths
// of an inch; margins go there rounded and come back as twips.
namespace pageunits {
enum MeasureUnit { Millimeters = 0, Inches = 1 };
int toDialog(double twips, int unit);
double fromDialog(int value, int unit);
} // namespace pageunits
