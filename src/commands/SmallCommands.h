#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

// The arithmetic of the small commands, apart from any window: zoom steps,
// indent steps, the background's inverse colour, the window styles, the font
// size list, the symbol keys and the metafile picture fragment.
namespace smallcmd {

struct Ratio
{
    int numerator = 1;
    int denominator = 1;
    bool operator==(const Ratio &o) const { return numerator == o.numerator && denominator == o.denominator; }
};

// Larger: × 12/10, Smaller: × 10/12, each reduced by the greatest common
// divisor. No zoom (0/0) counts as 1/1.
Ratio larger(Ratio zoom);
Ratio smaller(Ratio zoom);
// The zoom box's text: every "%" removed, the rest a whole number of percent.
// False when it is not one (or not positive).
bool parseZoomPercent(const QString &text, int *percent);
// The zoom box's text for a zoom ("120%").
QString zoomPercentText(Ratio zoom);

// First-line indents in points after Increase and Decrease by one step.
double increasedIndent(double firstIndent, double step);
double decreasedIndent(double firstIndent, double leftIndent, double step);

// Red, green and blue each replaced by 255 minus itself.
QColor inverse(const QColor &color);

// The three window styles: which of the five toolbars (Standard, Format,
// Insert, Mail, Advanced), the rulers and the status bar they show.
struct Layout
{
    bool bars[5];
    bool rulers;
    bool statusBar;
    bool operator==(const Layout &o) const;
};
enum class Style { Notepad = 0, Classic = 1, Advanced = 2 };
Layout layoutOf(Style style);
// The style whose layout is exactly this one, or -1.
int styleMatching(const Layout &layout);

// The sizes offered for a scalable font.
const QList<int> &scalableFontSizes();

// The character of a symbol key ("InsertLongDashCmd" ...), or a null char.
QChar symbolFor(const QString &commandName);

// A metafile inserted as a picture: the RTF group with its size in the
// editor's units (W, H = pixels × 26.5) and in twips (GW, GH = pixels × 15),
// then the metafile's bytes after the 22-byte placeable header in hex.
QByteArray metafileRtf(int widthPixels, int heightPixels, const QByteArray &metafile);
// The pixel size a placeable metafile declares (its bounds at its units per
// inch, at 96 pixels per inch); false when the file has no such header.
bool placeableSize(const QByteArray &metafile, int *width, int *height);

} // namespace smallcmd
