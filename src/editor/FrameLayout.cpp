/*
 * Works out where every paragraph, table cell and nested frame of a frame stands, keeps those
 * rectangles, and draws and hit-tests from them alone. layout descends recursively: layoutFlow
 * stacks paragraphs and child frames one under the other, layoutChild sends each child to
 * layoutTable or layoutBox, and each paragraph's height comes from the caller's LayoutBlock. A
 * frame's Box is pushed before its content, so m_boxes stays in document order, and block
 * rectangles are sorted by block number at the end. draw, hit and their flow helpers match a
 * table's anchorCells to its stored cell rectangles by index, so they must be given the document
 * the layout was made from, unchanged.
 */
#include "FrameLayout.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextTable>

#include <algorithm>

namespace {

// Each cell once, row by row, where it starts (a span covers the rest): the
// order a table's cell rectangles are kept in, which is also the order of
// the cells in the document.
QList<QTextTableCell> anchorCells(const QTextTable *table)
{
    QList<QTextTableCell> cells;
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt returns the spanning cell for every position it covers; only the position
            // that is the cell's own row and column adds it, so a cell spanning 2x2 is listed
            // once.
            if (cell.row() == r && cell.column() == c)
                cells << cell;
        }
    return cells;
}

bool meets(const QRectF &rect, double top, const QRectF &clip)
{
    // The rectangle is relative to the frame's top and is moved down by top into document
    // coordinates; edges that only touch still count as meeting.
    return rect.top() + top <= clip.bottom() && rect.bottom() + top >= clip.top();
}

} // namespace

TFrameLayout TFrameLayout::layout(QTextFrame *frame, double x, double width, const LayoutBlock &layoutBlock)
{
    TFrameLayout g;
    // The root starts at 0, so every stored rectangle is relative to the frame's top.
    g.m_height = g.layoutChild(frame, x, width, 0, layoutBlock);
    // Blocks arrive in layout order, not number order; the sort lets blockRect binary-search, and
    // being stable it keeps equal numbers in their pushed order.
    std::stable_sort(g.m_blocks.begin(), g.m_blocks.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (size_t i = 0; i < g.m_boxes.size(); ++i)
        g.m_boxIndex.insert(g.m_boxes[i].frame, int(i));
    return g;
}

double TFrameLayout::layoutChild(QTextFrame *frame, double x, double width, double top, const LayoutBlock &layoutBlock)
{
    if (auto *table = qobject_cast<QTextTable *>(frame))
        return layoutTable(table, x, width, top, layoutBlock);
    return layoutBox(frame, x, width, top, layoutBlock);
}

double TFrameLayout::layoutFlow(QTextFrame::iterator it, double x, double width, double top,
                                const LayoutBlock &layoutBlock)
{
    double y = top;
    for (; !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            // layoutChild returns the child's whole height, margins included, so y lands just
            // below it.
            y += layoutChild(child, x, width, y, layoutBlock);
            continue;
        }
        const QTextBlock b = it.currentBlock();
        if (!b.isValid())
            continue;
        const Placed placed = layoutBlock(b, x, width);
        // The rectangle runs from x = 0 to the right edge of the enclosing cell or frame, not to
        // the paragraph's own right.
        m_blocks.emplace_back(b.blockNumber(), QRectF(0, y, x + width, placed.height));
        m_right = std::max(m_right, placed.right);
        y += placed.height;
    }
    // The height used, measured from top, not an absolute position.
    return y - top;
}

double TFrameLayout::layoutTable(QTextTable *table, double x0, double avail, double top,
                                 const LayoutBlock &layoutBlock)
{
    const QTextTableFormat tf = table->format();
    const int rows = table->rows(), cols = table->columns();
    const double border = tf.border();
    // Borders are collapsed: the line between two cells is centred on their
    // common edge, so half of it stands inside each cell, before the padding.
    const double pad = tf.cellPadding() + border / 2;
    const double spacing = tf.cellSpacing();

    // Column widths: fixed and percentage constraints, the rest shared.
    const QList<QTextLength> constraints = tf.columnWidthConstraints();
    std::vector<double> colW(size_t(std::max(0, cols)), -1);
    double taken = 0;
    int variable = 0;
    for (int c = 0; c < cols; ++c) {
        // value() gives a default (variable) length for columns without a constraint, so those
        // columns share the rest.
        const QTextLength l = constraints.value(c);
        if (l.type() == QTextLength::FixedLength)
            colW[c] = l.rawValue();
        else if (l.type() == QTextLength::PercentageLength)
            colW[c] = avail * l.rawValue() / 100.0;
        if (colW[c] >= 0)
            taken += colW[c];
        else
            ++variable;
    }
    // Example: avail 500, three columns, one fixed at 100, border 1, spacing 2: rest = 500 - 100 -
    // 2 - 8 = 390, so each of the two variable columns gets 195.
    const double rest = std::max(0.0, avail - taken - 2 * border - (cols + 1) * spacing);
    for (double &w : colW)
        if (w < 0)
            w = std::max(24.0, variable ? rest / variable : 0);
    std::vector<double> colX(size_t(std::max(0, cols)), 0);
    double x = x0 + border + spacing;
    for (int c = 0; c < cols; ++c) {
        colX[c] = x;
        x += colW[c] + spacing;
    }
    // Can pass x0 + avail when fixed widths or the 24 minimum exceed the room; m_right records
    // that.
    const double tableRight = x + border;
    m_right = std::max(m_right, tableRight);

    // The table's Box is pushed before its cells' content, so nested frames follow it in m_boxes;
    // its rectangles are filled in at the end.
    const size_t self = m_boxes.size();
    m_boxes.push_back(Box{table, QRectF(), {}});

    // Each cell's content is laid out from the cell's top, then moved down
    // to its row once the rows above it have their heights.
    struct Cell
    {
        int row, col, rowSpan, colSpan;
        double width, contentHeight;
        size_t blocksFrom, blocksTo, boxesFrom, boxesTo;
    };
    std::vector<Cell> cells;
    std::vector<double> rowH(size_t(std::max(0, rows)), 0);
    for (const QTextTableCell &cell : anchorCells(table)) {
        const int r = cell.row(), c = cell.column();
        // The From indices mark where this cell's blocks and boxes begin in m_blocks and m_boxes,
        // so they can be moved down later.
        Cell info{r, c, cell.rowSpan(), cell.columnSpan(), 0, 0, m_blocks.size(), 0, m_boxes.size(), 0};
        // A spanned cell's width adds the spacing between its columns; the span is cut at the last
        // column.
        for (int k = c; k < c + info.colSpan && k < cols; ++k)
            info.width += colW[k] + (k > c ? spacing : 0);
        // Laid out from y = 0, since the row's top is not known until every row's height is.
        const double h = layoutFlow(cell.begin(), colX[c] + pad, std::max(1.0, info.width - 2 * pad), 0, layoutBlock);
        info.contentHeight = h + 2 * pad;
        info.blocksTo = m_blocks.size();
        info.boxesTo = m_boxes.size();
        // Cells spanning rows are left out here and fitted in the next pass.
        if (info.rowSpan == 1)
            rowH[r] = std::max(rowH[r], info.contentHeight);
        cells.push_back(info);
    }
    // Example: a cell spanning rows of 20 and 30 with spacing 2 has 52; content of 60 makes the
    // last row 38.
    for (const Cell &cell : cells) {
        if (cell.rowSpan <= 1)
            continue;
        double have = 0;
        const int last = std::min(rows - 1, cell.row + cell.rowSpan - 1);
        for (int k = cell.row; k <= last; ++k)
            have += rowH[k] + (k > cell.row ? spacing : 0);
        if (cell.contentHeight > have)
            rowH[last] += cell.contentHeight - have;
    }
    std::vector<double> rowY(size_t(std::max(0, rows)), 0);
    double y = border + spacing;
    for (int r = 0; r < rows; ++r) {
        rowY[r] = y;
        y += rowH[r] + spacing;
    }
    // Relative to the table's top, borders and outer spacing included.
    const double height = y + border;

    std::vector<QRectF> rects;
    rects.reserve(cells.size());
    for (const Cell &cell : cells) {
        double h = 0;
        const int last = std::min(rows - 1, cell.row + cell.rowSpan - 1);
        for (int k = cell.row; k <= last; ++k)
            h += rowH[k] + (k > cell.row ? spacing : 0);
        // The cell's rectangle covers all its spanned rows, whatever its content's height.
        rects.emplace_back(colX[cell.col], top + rowY[cell.row], cell.width, h);
        // Content was laid out at 0 without padding; this moves it to the row's top plus pad.
        const double dy = top + rowY[cell.row] + pad;
        for (size_t i = cell.blocksFrom; i < cell.blocksTo; ++i)
            m_blocks[i].second.translate(0, dy);
        // Nested boxes are moved together with their own cell rectangles; their blocks are already
        // within this cell's block range.
        for (size_t i = cell.boxesFrom; i < cell.boxesTo; ++i) {
            m_boxes[i].outer.translate(0, dy);
            for (QRectF &inner : m_boxes[i].cells)
                inner.translate(0, dy);
        }
    }
    m_boxes[self].outer = QRectF(x0, top, tableRight - x0, height);
    m_boxes[self].cells = std::move(rects);
    return height;
}

double TFrameLayout::layoutBox(QTextFrame *frame, double x, double avail, double top, const LayoutBlock &layoutBlock)
{
    const QTextFrameFormat ff = frame->frameFormat();
    const double border = ff.border(), pad = ff.padding();
    const double left = ff.leftMargin(), right = ff.rightMargin();
    // The width and height of a frame are those of its border's outer edge.
    double outerW = avail - left - right;
    const QTextLength w = ff.width();
    if (w.type() == QTextLength::FixedLength)
        outerW = w.rawValue();
    else if (w.type() == QTextLength::PercentageLength)
        outerW = avail * w.rawValue() / 100.0;
    // At least the borders and padding on both sides plus one unit, so the content keeps a
    // positive width.
    outerW = std::max(outerW, 2 * (border + pad) + 1);
    const size_t self = m_boxes.size();
    m_boxes.push_back(Box{frame, QRectF(), {}});
    const double inner = border + pad;
    const double content = layoutFlow(frame->begin(), x + left + inner, outerW - 2 * inner,
                                      top + ff.topMargin() + inner, layoutBlock);
    double outerH = content + 2 * inner;
    const QTextLength h = ff.height();
    if (h.type() == QTextLength::FixedLength)
        outerH = std::max(outerH, h.rawValue());
    m_boxes[self].outer = QRectF(x + left, top + ff.topMargin(), outerW, outerH);
    m_right = std::max(m_right, x + left + outerW + right);
    // The height the frame takes in its flow, margins included.
    return ff.topMargin() + outerH + ff.bottomMargin();
}

bool TFrameLayout::sameShape(const TFrameLayout &other) const
{
    // m_right and m_boxIndex are left out; the index follows from m_boxes.
    if (m_height != other.m_height || m_blocks != other.m_blocks || m_boxes.size() != other.m_boxes.size())
        return false;
    for (size_t i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i].frame != other.m_boxes[i].frame || m_boxes[i].outer != other.m_boxes[i].outer
            || m_boxes[i].cells != other.m_boxes[i].cells)
            return false;
    return true;
}

QRectF TFrameLayout::blockRect(int blockNumber) const
{
    // Needs the sort that layout does on m_blocks.
    const auto it = std::lower_bound(m_blocks.begin(), m_blocks.end(), blockNumber,
                                     [](const auto &entry, int n) { return entry.first < n; });
    return it != m_blocks.end() && it->first == blockNumber ? it->second : QRectF();
}

const TFrameLayout::Box *TFrameLayout::box(const QTextFrame *frame) const
{
    const auto it = m_boxIndex.constFind(frame);
    return it == m_boxIndex.constEnd() ? nullptr : &m_boxes[size_t(*it)];
}

QRectF TFrameLayout::frameRect(const QTextFrame *frame) const
{
    const Box *b = box(frame);
    return b ? b->outer : QRectF();
}

void TFrameLayout::draw(QPainter *painter, QTextFrame *frame, double top, const QRectF &clip,
                        const DrawBlock &drawBlock) const
{
    const Box *b = box(frame);
    // A frame this layout does not hold, or one wholly outside clip, draws nothing.
    if (!b || !meets(b->outer, top, clip))
        return;
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        const QTextTableFormat tf = table->format();
        size_t index = 0;
        // Cells pair with rectangles by index, in the row-by-row order layoutTable stored them in.
        for (const QTextTableCell &cell : anchorCells(table)) {
            if (index >= b->cells.size())
                break;
            const QRectF rect = b->cells[index++].translated(0, top);
            // Cells outside the clip are skipped, including their content.
            if (rect.top() > clip.bottom() || rect.bottom() < clip.top())
                continue;
            const QTextCharFormat cf = cell.format();
            if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
                painter->fillRect(rect, cf.background());
            // The table's border goes round each cell, the pen centred on the cell's edge as in
            // the collapsed borders of layoutTable.
            if (tf.border() > 0) {
                painter->save();
                const QColor ink =
                    tf.borderBrush().style() != Qt::NoBrush ? tf.borderBrush().color() : QColor(Qt::darkGray);
                painter->setPen(QPen(ink, tf.border()));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(rect);
                painter->restore();
            }
            drawFlow(painter, cell.begin(), top, clip, drawBlock);
        }
        return;
    }
    const QTextFrameFormat ff = frame->frameFormat();
    const QRectF outer = b->outer.translated(0, top);
    if (ff.hasProperty(QTextFormat::BackgroundBrush) && ff.background().style() != Qt::NoBrush)
        painter->fillRect(outer, ff.background());
    if (ff.border() > 0 && ff.borderStyle() != QTextFrameFormat::BorderStyle_None) {
        painter->save();
        const QColor ink = ff.borderBrush().style() != Qt::NoBrush ? ff.borderBrush().color() : QColor(Qt::darkGray);
        const double w = ff.border();
        painter->setPen(QPen(ink, w));
        painter->setBrush(Qt::NoBrush);
        // Inset by half the pen width so the stroke stays within the outer edge; a 2-wide border
        // insets by 1.
        painter->drawRect(outer.adjusted(w / 2, w / 2, -w / 2, -w / 2));
        painter->restore();
    }
    drawFlow(painter, frame->begin(), top, clip, drawBlock);
}

void TFrameLayout::drawFlow(QPainter *painter, QTextFrame::iterator it, double top, const QRectF &clip,
                            const DrawBlock &drawBlock) const
{
    for (; !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            draw(painter, child, top, clip, drawBlock);
            continue;
        }
        const QTextBlock b = it.currentBlock();
        if (!b.isValid())
            continue;
        const QRectF rect = blockRect(b.blockNumber());
        // Paragraphs of a flow go downward, so the first one below the clip ends the loop; child
        // frames are clipped by draw itself.
        if (rect.top() + top > clip.bottom())
            break;
        if (rect.bottom() + top >= clip.top())
            drawBlock(b, top + rect.top());
    }
}

int TFrameLayout::hit(QTextFrame *frame, const QPointF &p, bool exact, const HitBlock &hitBlock) const
{
    const Box *b = box(frame);
    // Not laid out here: no exact hit, otherwise the frame's first position.
    if (!b)
        return exact ? -1 : frame->firstPosition();
    auto *table = qobject_cast<QTextTable *>(frame);
    if (!table) {
        if (exact && !b->outer.contains(p))
            return -1;
        const int at = hitFlow(frame->begin(), p, hitBlock);
        return at >= 0 ? at : frame->firstPosition();
    }
    if (b->cells.empty())
        return exact ? -1 : table->firstPosition();
    // The cell under the point, or the nearest one.
    size_t best = 0;
    double bestDistance = 1e300;
    for (size_t i = 0; i < b->cells.size(); ++i) {
        const QRectF &r = b->cells[i];
        const double dx = p.x() < r.left() ? r.left() - p.x() : p.x() > r.right() ? p.x() - r.right() : 0;
        const double dy = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
        const double d = dx * dx + dy * dy;
        // Strictly smaller, so on a tie the earlier cell in row-by-row order wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // An exact hit needs the point inside a cell.
    if (exact && bestDistance > 0)
        return -1;
    const QList<QTextTableCell> cells = anchorCells(table);
    if (best >= size_t(cells.size()))
        return table->firstPosition();
    const QTextTableCell &cell = cells[qsizetype(best)];
    const int at = hitFlow(cell.begin(), p, hitBlock);
    return at >= 0 ? at : cell.firstPosition();
}

int TFrameLayout::hitFlow(QTextFrame::iterator it, const QPointF &p, const HitBlock &hitBlock) const
{
    // The last paragraph or frame that starts above the point (or the first).
    QTextBlock block;
    QTextFrame *frame = nullptr;
    double blockTop = 0;
    bool found = false;
    for (; !it.atEnd(); ++it) {
        QTextFrame *child = it.currentFrame();
        const QTextBlock b = child ? QTextBlock() : it.currentBlock();
        if (!child && !b.isValid())
            continue;
        const QRectF rect = child ? frameRect(child) : blockRect(b.blockNumber());
        // Only breaks once one item is found, so a point above everything chooses the first item.
        if (found && rect.top() > p.y())
            break;
        found = true;
        frame = child;
        block = b;
        blockTop = rect.top();
    }
    if (frame)
        return hit(frame, p, false, hitBlock);
    if (block.isValid())
        return hitBlock(block, QPointF(p.x(), p.y() - blockTop));
    // Only when the flow held no valid paragraph or frame.
    return -1;
}
