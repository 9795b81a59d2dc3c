#pragma once

#include <QList>
#include <QString>

#include <functional>

// A header or footer line: parts of text separated by "|", each shown in a
// cell whose format is an alignment ("<" left, ">" right, "^" centred) and a
// width in twips. Every cell starts at the left edge of the text area, so
// "<|^|>" puts three parts left, centre and right across the whole width.
namespace headerline {

enum Alignment { Left, Right, Centred };

struct Cell
{
    Alignment alignment = Left;
    double widthTwips = 0;
    QString text;
};

// One cell per cell format; a missing or unreadable width is the full width.
QList<Cell> cells(const QString &text, const QString &format, double fullWidthTwips);

// The longest leading part of text not wider than maxWidth, found by
// bisection over the length; the text itself when it fits. Nothing is added
// to show the cut.
QString fit(const QString &text, double maxWidth, const std::function<double(const QString &)> &width);

// Where a text of textWidth starts inside a cell of cellWidth (device pixels);
// inset is (dpiX div 600) x 6 and keeps left and right texts off the edges
// when there is room.
double offset(Alignment alignment, double cellWidth, double textWidth, double inset);

} // namespace headerline
