#pragma once

class QPainter;
class QPointF;
class QTextBlock;
class QTextLayout;

// The underline kinds Qt draws only as a plain line (thick, double and the
// thick dotted and dashed ones): what they have beyond it, drawn over a laid
// out paragraph by the editor's layout and by the page printer alike.
namespace underlinemarks {

// Whether any character of the paragraph needs more than Qt draws.
bool needed(const QTextBlock &block);

// `layout` is the block's; `origin` is where its (0, 0) lies on the painter.
void draw(QPainter *painter, const QTextBlock &block, const QTextLayout &layout, const QPointF &origin);

} // namespace underlinemarks
