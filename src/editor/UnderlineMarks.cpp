/*
 * Adds the parts of thick and double underlines that Qt's plain underline lacks, over a paragraph
 * already drawn. extraOf sorts each underline kind into nothing more, a thicker line or a second
 * line, and penOf gives the dash pattern for the thick kinds. needed asks extraOf about every
 * fragment. For each such fragment and each layout line it spans, draw paints one line placed
 * against where Qt's own underline falls.
 */
#include "UnderlineMarks.h"

#include "FormatVocabulary.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace underlinemarks {

namespace {

enum class Extra { None, Thicker, Second };

Extra extraOf(TUnderlineStyle kind)
{
    switch (kind) {
    case TUnderlineStyle::Thick:
    case TUnderlineStyle::ThickDotted:
    case TUnderlineStyle::ThickDash:
    case TUnderlineStyle::ThickDashDot:
    case TUnderlineStyle::ThickDashDotDot:
    case TUnderlineStyle::ThickLongDash:
    case TUnderlineStyle::HeavyWave:
        return Extra::Thicker;
    case TUnderlineStyle::Double:
    case TUnderlineStyle::DoubleWave:
        return Extra::Second;
    default:
        return Extra::None;
    }
}

// Kinds not named here, the double ones among them, get a solid pen.
Qt::PenStyle penOf(TUnderlineStyle kind)
{
    switch (kind) {
    case TUnderlineStyle::ThickDotted: return Qt::DotLine;
    case TUnderlineStyle::ThickDash:
    case TUnderlineStyle::ThickLongDash: return Qt::DashLine;
    case TUnderlineStyle::ThickDashDot: return Qt::DashDotLine;
    case TUnderlineStyle::ThickDashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

} // namespace

bool needed(const QTextBlock &block)
{
    // The scan stops at the first fragment whose underline kind needs more than Qt draws.
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        if (extraOf(formatqt::underlineOf(it.fragment().charFormat())) != Extra::None)
            return true;
    return false;
}

void draw(QPainter *painter, const QTextBlock &block, const QTextLayout &layout, const QPointF &origin)
{
    const int blockStart = block.position();
    const QTextDocument *document = block.document();
    // Metrics taken on the layout's paint device match the device the text was laid out for;
    // without one, the default font metrics serve.
    QPaintDevice *device = document && document->documentLayout() ? document->documentLayout()->paintDevice() : nullptr;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat format = fragment.charFormat();
        const TUnderlineStyle kind = formatqt::underlineOf(format);
        const Extra extra = extraOf(kind);
        if (extra == Extra::None)
            continue;
        const QFontMetricsF fm = device ? QFontMetricsF(format.font(), device) : QFontMetricsF(format.font());
        // The thickness is never under one unit, even when the font reports a thinner line.
        const double thickness = std::max(1.0, fm.lineWidth());
        // Colour comes from the underline colour, else from a foreground set on the format, else
        // from the painter's current pen.
        QColor color = format.underlineColor();
        if (!color.isValid())
            color = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : painter->pen().color();
        // from and to are block-relative, as QTextLine's positions are.
        const int from = fragment.position() - blockStart;
        const int to = from + fragment.length();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // The overlap of the fragment with this line; lines the fragment doesn't reach are
            // skipped.
            const int start = std::max(from, line.textStart());
            const int end = std::min(to, line.textStart() + line.textLength());
            if (start >= end)
                continue;
            double x1 = line.cursorToX(start), x2 = line.cursorToX(end);
            // In right-to-left text the end can lie left of the start.
            if (x2 < x1)
                std::swap(x1, x2);
            // Where Qt's own line runs: its middle at the font's underline
            // position below the baseline.
            const double baseline = origin.y() + line.y() + line.ascent();
            // Rounding the underline position up and adding 0.5 puts the middle at the centre of a
            // pixel row.
            const double middle = baseline + std::ceil(fm.underlinePos()) + 0.5;
            // Flat caps keep the line between x1 and x2 without overhang.
            QPen pen(color, thickness, penOf(kind), Qt::FlatCap);
            // save and restore keep the pen set here from reaching later painting.
            painter->save();
            if (extra == Extra::Thicker) {
                // From the top of Qt's line down to two and a half times its width.
                pen.setWidthF(thickness * 2.5);
                painter->setPen(pen);
                // Example: thickness 1 gives width 2.5 and y = middle + 0.75, so the line spans
                // middle - 0.5 to middle + 2 and shares its top with Qt's line.
                const double y = middle - thickness / 2 + pen.widthF() / 2;
                painter->drawLine(QPointF(origin.x() + x1, y), QPointF(origin.x() + x2, y));
            } else {
                // A second line below, a line and a half's width apart.
                painter->setPen(pen);
                // With thickness 1, Qt's line ends at middle + 0.5 and this one begins at middle +
                // 2, leaving 1.5 between them.
                const double y = middle + thickness * 2.5;
                painter->drawLine(QPointF(origin.x() + x1, y), QPointF(origin.x() + x2, y));
            }
            painter->restore();
        }
    }
}

} // namespace underlinemarks
