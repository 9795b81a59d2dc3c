#pragma once

#include "Settings.h"

#include <QColor>

// Stored colours are 0x00BBGGRR, or a system colour (high bit set) such as
// clWindow, which follows the desktop's palette.
QColor colorFromTColor(TColor value);

// A colour as it is stored: 0x00BBGGRR.
TColor tcolorFromColor(const QColor &color);
