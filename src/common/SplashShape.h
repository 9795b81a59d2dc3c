#pragma once

#include <QImage>
#include <QRegion>

namespace splash {

// The splash picture's size and the colour that is cut out of it.
constexpr int kWidth = 229;
constexpr int kHeight = 103;
constexpr QRgb kTransparentColour = 0xFFABABAB; // RGB 171, 171, 171

// True unless the stored "ShowSplash" value exists and begins with "0".
bool wanted(bool exists, const QString &value);

// The union, row by row, of the horizontal runs of pixels that are not of the
// transparent colour (alpha is ignored, as in a 24-bit picture).
QRegion opaqueRegion(const QImage &picture, QRgb transparent = kTransparentColour);

// The program's splash picture: a card on the transparent colour, so that its
// rounded corners fall away when the window takes the picture's shape.
QImage picture(const QString &name, const QString &version);

} // namespace splash
