#pragma once

#include <QtGlobal>

// The arithmetic that keeps a document's ruler (pixels) and its paragraph
// formatting (points) in step. S, the pixels per point, depends on the zoom
// and the screen; the ruler's text edges are its margin plus its border.
namespace rulerbind {

// S = (numerator / denominator) * 4/3 * (dpi / 96); a zoom term of 0 counts as 1.
double pixelsPerPoint(int numerator, int denominator, int pixelsPerInch);

// The ruler's scale step: a quarter inch (unit 1) or a quarter centimetre
// (unit 0) of the page, in screen pixels at the zoom, so that the numbers
// stand a whole unit of the page apart at every zoom.
double rulerStep(int measureUnit, int numerator, int denominator, int pixelsPerInch);

struct TRulerFrame {
    int clientWidth = 0;
    int marginLeft = 0, marginRight = 0;
    int borderLeft = 0, borderRight = 0;
    int leftEdge() const { return marginLeft + borderLeft; }
    int rightEdge() const { return clientWidth - marginRight - borderRight; }
};

struct TIndentsPt { double first = 0, left = 0, right = 0; };  // paragraph, points (left relative to first)
struct TIndentsPx { double first = 0, left = 0, right = 0; };  // ruler handle positions, pixels

TIndentsPx toRuler(const TIndentsPt &paragraph, double s, const TRulerFrame &frame);

// Each handle read back on its own, as the ruler reports one at a time.
double firstFromRuler(double rulerFirst, double s, const TRulerFrame &frame);
double leftFromRuler(double rulerLeft, double firstPt, double s, const TRulerFrame &frame);
double rightFromRuler(double rulerRight, double s, const TRulerFrame &frame);

// A tab stop: points from the paragraph's left edge to ruler pixels and back.
double tabToRuler(double positionPt, double s, const TRulerFrame &frame);
double tabFromRuler(double rulerX, double s, const TRulerFrame &frame);

// The editor's formatting rectangle edges, in unzoomed editor units, from the
// ruler's margins on an editor `editorWidth` pixels wide.
struct THorizontalRect { int left = 0, right = 0; };
THorizontalRect formattingEdges(const TRulerFrame &frame, int editorWidth, int numerator, int denominator);

} // namespace rulerbind
