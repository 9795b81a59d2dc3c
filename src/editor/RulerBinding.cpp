/*
 * Converts paragraph formatting in points to and from the ruler's pixel positions. A zoom factor
 * built from a numerator and denominator feeds both the pixels-per-point scale S and the ruler
 * step. The indent and tab helpers then use S together with the frame's text edges: left-side
 * values are offset by leftEdge and the right indent is measured back from rightEdge.
 * leftFromRuler needs the first-line indent in points, so the first-line handle is read back
 * before the left one.
 */
#include "RulerBinding.h"

#include <QtMath>

namespace rulerbind {

namespace {

double zoom(int numerator, int denominator)
{
    // A zero term counts as 1, so 0/0 gives zoom 1 and 3/0 gives 3 rather than a division by zero.
    return double(numerator == 0 ? 1 : numerator) / double(denominator == 0 ? 1 : denominator);
}

} // namespace

double pixelsPerPoint(int numerator, int denominator, int pixelsPerInch)
{
    // At zoom 1/1 and 96 dpi, S is 4/3, so a 72-point indent lies 96 pixels in; at 144 dpi S is 2.
    return zoom(numerator, denominator) * 4.0 / 3.0 * (pixelsPerInch / 96.0);
}

double rulerStep(int measureUnit, int numerator, int denominator, int pixelsPerInch)
{
    // Unit 1 uses pixels per inch and any other unit uses pixels per centimetre; at 96 dpi and
    // zoom 1 the step is 24 pixels or about 9.45.
    const double perUnit = measureUnit == 1 ? pixelsPerInch : pixelsPerInch / 2.54;
    return zoom(numerator, denominator) * perUnit / 4.0;
}

TIndentsPx toRuler(const TIndentsPt &p, double s, const TRulerFrame &f)
{
    // The left handle adds first and left because the left indent is stored relative to the
    // first-line one: first 10, left -5, S 2 and left edge 35 put the handles at 55 and 45.
    return {p.first * s + f.leftEdge(), (p.first + p.left) * s + f.leftEdge(), f.rightEdge() - p.right * s};
}

double firstFromRuler(double rulerFirst, double s, const TRulerFrame &f)
{
    return (rulerFirst - f.leftEdge()) / s;
}

double leftFromRuler(double rulerLeft, double firstPt, double s, const TRulerFrame &f)
{
    return (rulerLeft - f.leftEdge()) / s - firstPt;
}

double rightFromRuler(double rulerRight, double s, const TRulerFrame &f)
{
    return (f.rightEdge() - rulerRight) / s;
}

double tabToRuler(double positionPt, double s, const TRulerFrame &f)
{
    return positionPt * s + f.leftEdge();
}

double tabFromRuler(double rulerX, double s, const TRulerFrame &f)
{
    return (rulerX - f.leftEdge()) / s;
}

THorizontalRect formattingEdges(const TRulerFrame &f, int editorWidth, int numerator, int denominator)
{
    // The -1/+1 keep the ruler's margin marks on the text's edges.
    const double unzoom = 1.0 / zoom(numerator, denominator);
    // At zoom 2/1 with a left edge of 35, the left formatting edge is qRound(34 * 0.5) = 17.
    return {qRound((f.leftEdge() - 1) * unzoom),
            qRound((editorWidth - (f.marginRight + f.borderRight + 1)) * unzoom)};
}

} // namespace rulerbind
