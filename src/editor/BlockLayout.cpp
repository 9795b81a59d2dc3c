#include "BlockLayout.h"

#include "PlainText.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextObjectInterface>
#include <QTextCursor>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Each cell once, row by row, where it starts (a span covers the rest): the
// order the table geometry keeps its cell rectangles in.
QList<QTextTableCell> anchorCells(const QTextTable *table)
{
    QList<QTextTableCell> cells;
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() == r && cell.column() == c)
                cells << cell;
        }
    return cells;
}

} // namespace

// Pictures inside the text: sized by their format (or the image itself) and
// drawn from the document's resources.
class TImageObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *doc, int, const QTextFormat &format) override
    {
        const QTextImageFormat f = format.toImageFormat();
        if (f.width() > 0 && f.height() > 0)
            return QSizeF(f.width(), f.height());
        const QImage img = image(doc, f);
        return img.isNull() ? QSizeF(16, 16) : QSizeF(img.size());
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int, const QTextFormat &format) override
    {
        const QImage img = image(doc, format.toImageFormat());
        if (!img.isNull())
            painter->drawImage(rect, img);
    }

private:
    static QImage image(QTextDocument *doc, const QTextImageFormat &f)
    {
        const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(f.name()));
        if (v.canConvert<QImage>())
            return v.value<QImage>();
        if (v.canConvert<QPixmap>())
            return v.value<QPixmap>().toImage();
        return QImage();
    }
};

TBlockLayout::TBlockLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
    , m_images(new TImageObject(this))
{
    registerHandler(QTextFormat::ImageObject, m_images);
    relayoutAll();
}

TBlockLayout::~TBlockLayout() = default;

bool TBlockLayout::canLayout(const QTextDocument &document)
{
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table || !table->childFrames().isEmpty())
            return false;
    }
    return true;
}

// Positions, never cursors: a cursor asks the layout where its block is,
// which would ask for the table again.
QTextTable *TBlockLayout::tableOf(const QTextBlock &block) const
{
    if (document()->rootFrame()->childFrames().isEmpty())
        return nullptr;
    auto *table = qobject_cast<QTextTable *>(document()->frameAt(block.position()));
    return table && table->parentFrame() == document()->rootFrame() ? table : nullptr;
}

double TBlockLayout::width() const
{
    const double w = document()->textWidth();
    return w > 0 ? w : 1e6;
}

double TBlockLayout::total() const
{
    ensureTops();
    return m_tops.empty() ? 0 : m_tops.back() + m_heights.back();
}

void TBlockLayout::ensureTops() const
{
    if (m_tops.size() != m_heights.size()) {
        m_tops.resize(m_heights.size());
        m_dirtyFrom = 0;
    }
    for (size_t i = m_dirtyFrom; i < m_heights.size(); ++i)
        m_tops[i] = i == 0 ? document()->documentMargin() : m_tops[i - 1] + m_heights[i - 1];
    m_dirtyFrom = m_heights.size();
}

int TBlockLayout::blockAtY(double y) const
{
    ensureTops();
    if (m_tops.empty())
        return -1;
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return qMax(0, int(it - m_tops.begin()) - 1);
}

double TBlockLayout::estimate(const QTextBlock &block) const
{
    const QFont font = document()->defaultFont();
    if (font != m_metricsFont) {
        const QFontMetricsF fm(font);
        m_metricsFont = font;
        m_charWidth = fm.averageCharWidth();
        m_lineSpacing = fm.lineSpacing();
    }
    const double avail = qMax(1.0, width() - 2 * document()->documentMargin());
    const double chars = qMax(1, block.length() - 1);
    const double lines = document()->textWidth() > 0 ? std::ceil(chars * m_charWidth / avail) : 1;
    double h = qMax(1.0, lines) * m_lineSpacing;
    if (m_pageBreakSpace > 0 && (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
        h += m_pageBreakSpace;
    return h;
}

void TBlockLayout::ensureLaidOut(const QTextBlock &block) const
{
    const int n = block.blockNumber();
    if (n >= 0 && size_t(n) < m_laidOut.size() && !m_laidOut[n])
        layoutBlock(block);
}

double TBlockLayout::layoutText(const QTextBlock &block, double x, double availWidth) const
{
    QTextLayout *tl = block.layout();
    const QTextBlockFormat bf = block.blockFormat();
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(bf.alignment());
    option.setTextDirection(block.textDirection());
    if (!bf.tabPositions().isEmpty())
        option.setTabs(bf.tabPositions());
    option.setWrapMode(document()->textWidth() > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    tl->setTextOption(option);
    tl->setFont(document()->defaultFont());

    const double indentStep = document()->indentWidth();
    double left = bf.leftMargin() + bf.indent() * indentStep;
    if (QTextList *list = block.textList())
        left += list->format().indent() * indentStep;
    const double right = bf.rightMargin();
    double y = bf.topMargin();
    if (m_pageBreakSpace > 0 && (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
        y += m_pageBreakSpace;
    bool first = true;
    tl->beginLayout();
    for (;;) {
        QTextLine line = tl->createLine();
        if (!line.isValid())
            break;
        const double indent = first ? bf.textIndent() : 0;
        line.setLineWidth(qMax(1.0, availWidth - left - right - indent));
        line.setPosition(QPointF(x + left + indent, y));
        double h = line.height();
        switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight: h = line.height() * bf.lineHeight() / 100.0; break;
        case QTextBlockFormat::FixedHeight: h = bf.lineHeight(); break;
        case QTextBlockFormat::MinimumHeight: h = qMax(bf.lineHeight(), line.height()); break;
        case QTextBlockFormat::LineDistanceHeight: h = line.height() + bf.lineHeight(); break;
        default: break;
        }
        y += h;
        first = false;
    }
    tl->endLayout();
    return y + bf.bottomMargin();
}

void TBlockLayout::layoutBlock(const QTextBlock &block) const
{
    if (QTextTable *table = tableOf(block)) {
        layoutTable(table);
        return;
    }
    const double margin = document()->documentMargin();
    const double h = layoutText(block, margin, width() - 2 * margin);
    const int n = block.blockNumber();
    if (n >= 0 && size_t(n) < m_heights.size()) {
        if (h != m_heights[n]) {
            m_dirtyFrom = std::min(m_dirtyFrom, size_t(n));
            scheduleSizeCheck();
        }
        m_heights[n] = h;
        m_laidOut[n] = 1;
    }
}

// Tables: the first block of the table carries the whole table's height in
// the running sums and the others none; where each cell and each block
// stands inside the table is kept apart, relative to the table's top.
void TBlockLayout::layoutTable(QTextTable *table) const
{
    const QTextTableFormat tf = table->format();
    const int rows = table->rows(), cols = table->columns();
    const double margin = document()->documentMargin();
    const double avail = width() - 2 * margin;
    const double pad = tf.cellPadding();
    const double border = tf.border();
    const double spacing = tf.cellSpacing();

    // Column widths: fixed and percentage constraints, the rest shared.
    const QList<QTextLength> constraints = tf.columnWidthConstraints();
    std::vector<double> colW(size_t(qMax(0, cols)), -1);
    double taken = 0;
    int variable = 0;
    for (int c = 0; c < cols; ++c) {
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
    const double rest = qMax(0.0, avail - taken - 2 * border - (cols + 1) * spacing);
    for (double &w : colW)
        if (w < 0)
            w = qMax(24.0, variable ? rest / variable : 0);
    std::vector<double> colX(size_t(qMax(0, cols)), 0);
    double x = margin + border + spacing;
    for (int c = 0; c < cols; ++c) {
        colX[c] = x;
        x += colW[c] + spacing;
    }

    // Lay out each cell's blocks in its width; rows take their tallest cell.
    struct Cell
    {
        int row, col, rowSpan, colSpan;
        double width, contentHeight;
        QList<std::pair<int, double>> blocks; // block number, top inside the cell, and below its height
        QList<double> heights;
    };
    QList<Cell> cells;
    std::vector<double> rowH(size_t(qMax(0, rows)), 0);
    for (const QTextTableCell &cell : anchorCells(table)) {
        const int r = cell.row(), c = cell.column();
        Cell info{r, c, cell.rowSpan(), cell.columnSpan(), 0, 0, {}, {}};
        for (int k = c; k < c + info.colSpan && k < cols; ++k)
            info.width += colW[k] + (k > c ? spacing : 0);
        double y = 0;
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
            const QTextBlock b = it.currentBlock();
            if (!b.isValid())
                continue;
            const double h = layoutText(b, colX[c] + pad, qMax(1.0, info.width - 2 * pad));
            info.blocks << std::make_pair(b.blockNumber(), y);
            info.heights << h;
            y += h;
        }
        info.contentHeight = y + 2 * pad;
        if (info.rowSpan == 1)
            rowH[r] = qMax(rowH[r], info.contentHeight);
        cells << info;
    }
    for (const Cell &cell : cells) {
        if (cell.rowSpan <= 1)
            continue;
        double have = 0;
        const int last = qMin(rows - 1, cell.row + cell.rowSpan - 1);
        for (int k = cell.row; k <= last; ++k)
            have += rowH[k] + (k > cell.row ? spacing : 0);
        if (cell.contentHeight > have)
            rowH[last] += cell.contentHeight - have;
    }
    std::vector<double> rowY(size_t(qMax(0, rows)), 0);
    double y = border + spacing;
    for (int r = 0; r < rows; ++r) {
        rowY[r] = y;
        y += rowH[r] + spacing;
    }

    TableGeometry g;
    g.height = y + border;
    for (const Cell &cell : cells) {
        double h = 0;
        const int last = qMin(rows - 1, cell.row + cell.rowSpan - 1);
        for (int k = cell.row; k <= last; ++k)
            h += rowH[k] + (k > cell.row ? spacing : 0);
        g.cells << QRectF(colX[cell.col], rowY[cell.row], cell.width, h);
        for (int i = 0; i < cell.blocks.size(); ++i)
            g.blocks.insert(cell.blocks[i].first, QRectF(0, rowY[cell.row] + pad + cell.blocks[i].second,
                                                        colX[cell.col] + cell.width, cell.heights[i]));
    }

    const int first = document()->findBlock(table->firstPosition()).blockNumber();
    const int lastBlock = document()->findBlock(table->lastPosition()).blockNumber();
    for (int n = first; n <= lastBlock && size_t(n) < m_heights.size(); ++n) {
        const double h = n == first ? g.height : 0.0;
        if (h != m_heights[n]) {
            m_dirtyFrom = std::min(m_dirtyFrom, size_t(n));
            scheduleSizeCheck();
        }
        m_heights[n] = h;
        m_laidOut[n] = 1;
    }
    m_tables[first] = std::move(g);
}

const TBlockLayout::TableGeometry *TBlockLayout::tableGeometry(QTextTable *table) const
{
    const int first = document()->findBlock(table->firstPosition()).blockNumber();
    auto it = m_tables.find(first);
    if (it == m_tables.end() || size_t(first) >= m_laidOut.size() || !m_laidOut[first]) {
        layoutTable(table);
        it = m_tables.find(first);
    }
    return it == m_tables.end() ? nullptr : &it->second;
}

void TBlockLayout::scheduleSizeCheck() const
{
    // An estimate that became a real height changes the document's size.
    // The news goes out from the event loop, never in the middle of a paint
    // or a hit test that caused the layout.
    if (m_sizeCheckPending)
        return;
    m_sizeCheckPending = true;
    auto *self = const_cast<TBlockLayout *>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            self->m_sizeCheckPending = false;
            const QSizeF size = self->documentSize();
            if (size != self->m_lastSize) {
                self->m_lastSize = size;
                Q_EMIT self->documentSizeChanged(size);
                Q_EMIT self->update(QRectF(0, 0, 1e9, 1e9));
            }
        },
        Qt::QueuedConnection);
}

void TBlockLayout::relayoutAll()
{
    const size_t count = size_t(document()->blockCount());
    m_heights.assign(count, 0);
    m_laidOut.assign(count, 0);
    m_dirtyFrom = 0;
    m_tables.clear();
    size_t i = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next(), ++i) {
        b.clearLayout();
        m_heights[i] = estimate(b);
    }
    // A table counts as a few lines per row until it is laid out.
    for (QTextFrame *frame : document()->rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            const int first = document()->findBlock(table->firstPosition()).blockNumber();
            const int last = document()->findBlock(table->lastPosition()).blockNumber();
            for (int n = first; n <= last && size_t(n) < count; ++n)
                m_heights[n] = n == first ? table->rows() * 1.5 * m_lineSpacing : 0;
        }
}

// Everything laid out again (as estimates), and the view told.
void TBlockLayout::relayoutAndAnnounce()
{
    relayoutAll();
    ensureTops();
    Q_EMIT update(QRectF(0, 0, 1e9, 1e9));
    m_lastSize = documentSize();
    Q_EMIT documentSizeChanged(m_lastSize);
}

void TBlockLayout::suspend()
{
    m_suspended = true;
}

void TBlockLayout::resume()
{
    if (!m_suspended)
        return;
    m_suspended = false;
    relayoutAndAnnounce();
}

void TBlockLayout::setPageBreakSpace(double space)
{
    if (space == m_pageBreakSpace)
        return;
    m_pageBreakSpace = space;
    relayoutAndAnnounce();
}

void TBlockLayout::documentChanged(int from, int, int charsAdded)
{
    if (m_suspended)
        return;
    QTextDocument *doc = document();
    const int blocks = doc->blockCount();
    const QTextBlock firstBlock = doc->findBlock(from);
    const QTextBlock lastBlock = doc->findBlock(qMax(from, from + charsAdded));
    const int first = firstBlock.isValid() ? firstBlock.blockNumber() : 0;
    const int delta = blocks - int(m_heights.size());
    if (size_t(first) >= m_heights.size() || (delta < 0 && size_t(first + 1 - delta) > m_heights.size())) {
        // A change this bookkeeping cannot place: lay everything out again.
        relayoutAndAnnounce();
        return;
    }
    if (delta > 0) {
        m_heights.insert(m_heights.begin() + first + 1, size_t(delta), 0.0);
        m_laidOut.insert(m_laidOut.begin() + first + 1, size_t(delta), char(0));
    } else if (delta < 0) {
        m_heights.erase(m_heights.begin() + first + 1, m_heights.begin() + first + 1 - delta);
        m_laidOut.erase(m_laidOut.begin() + first + 1, m_laidOut.begin() + first + 1 - delta);
    }
    m_dirtyFrom = std::min(m_dirtyFrom, size_t(first));
    if (delta != 0 && !m_tables.empty()) {
        // Block numbers moved: tables are placed again when next needed.
        m_tables.clear();
        for (QTextFrame *frame : doc->rootFrame()->childFrames())
            if (auto *table = qobject_cast<QTextTable *>(frame)) {
                const int f = document()->findBlock(table->firstPosition()).blockNumber();
                if (size_t(f) < m_laidOut.size())
                    m_laidOut[f] = 0;
            }
    }
    const QTextBlock end = lastBlock.isValid() ? lastBlock.next() : QTextBlock();
    // A typing-sized change is laid out at once; a large one (a new width, a
    // pasted chapter) gets estimates, and its blocks are laid out as they are
    // painted or asked for.
    const int last = lastBlock.isValid() ? lastBlock.blockNumber() : blocks - 1;
    const bool eager = last - first < 64;
    QTextTable *lastTable = nullptr;
    for (QTextBlock b = firstBlock.isValid() ? firstBlock : doc->begin(); b.isValid() && b != end; b = b.next()) {
        if (QTextTable *table = tableOf(b)) {
            if (table != lastTable && eager)
                layoutTable(table);
            else if (!eager)
                m_laidOut[document()->findBlock(table->firstPosition()).blockNumber()] = 0;
            lastTable = table;
            continue;
        }
        if (eager) {
            layoutBlock(b);
        } else {
            const int n = b.blockNumber();
            b.clearLayout();
            m_laidOut[n] = 0;
            m_heights[n] = estimate(b);
        }
    }
    ensureTops();
    const double top = size_t(first) < m_tops.size() ? m_tops[first] : 0;
    Q_EMIT update(QRectF(0, top, 1e9, 1e9));
    const QSizeF size = documentSize();
    if (size != m_lastSize) {
        m_lastSize = size;
        Q_EMIT documentSizeChanged(size);
    }
}

QSizeF TBlockLayout::documentSize() const
{
    if (m_suspended)
        return m_lastSize;
    return QSizeF(document()->textWidth() > 0 ? document()->textWidth() : 0, total() + document()->documentMargin());
}

QRectF TBlockLayout::frameBoundingRect(QTextFrame *) const
{
    return QRectF(QPointF(0, 0), documentSize());
}

QRectF TBlockLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (m_suspended)
        return QRectF();
    if (QTextTable *table = tableOf(block)) {
        const TableGeometry *g = tableGeometry(table);
        ensureTops();
        const int first = document()->findBlock(table->firstPosition()).blockNumber();
        if (!g || size_t(first) >= m_tops.size())
            return QRectF();
        return g->blocks.value(block.blockNumber()).translated(0, m_tops[first]);
    }
    ensureLaidOut(block);
    ensureTops();
    const int n = block.blockNumber();
    if (n < 0 || size_t(n) >= m_heights.size())
        return QRectF();
    return QRectF(0, m_tops[n], width(), m_heights[n]);
}

int TBlockLayout::hitTable(QTextTable *table, double top, const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    const TableGeometry *g = tableGeometry(table);
    if (!g || g->cells.isEmpty())
        return accuracy == Qt::FuzzyHit ? table->firstPosition() : -1;
    // The cell under the point, or the nearest one.
    const QPointF p(point.x(), point.y() - top);
    int best = 0;
    double bestDistance = 1e300;
    for (int i = 0; i < g->cells.size(); ++i) {
        const QRectF r = g->cells[i];
        const double dx = p.x() < r.left() ? r.left() - p.x() : p.x() > r.right() ? p.x() - r.right() : 0;
        const double dy = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
        const double d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    if (accuracy == Qt::ExactHit && bestDistance > 0)
        return -1;
    // Cells in the same order as the geometry: row by row, each cell once.
    const QList<QTextTableCell> cells = anchorCells(table);
    if (best >= 0 && best < cells.size()) {
        const QTextTableCell &cell = cells[best];
        QTextBlock target;
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
            const QTextBlock b = it.currentBlock();
            if (!b.isValid())
                continue;
            if (!target.isValid() || g->blocks.value(b.blockNumber()).top() <= p.y())
                target = b;
        }
        if (!target.isValid())
            return cell.firstPosition();
        QTextLayout *tl = target.layout();
        const double y = p.y() - g->blocks.value(target.blockNumber()).top();
        if (!tl || tl->lineCount() == 0)
            return target.position();
        QTextLine line = tl->lineAt(tl->lineCount() - 1);
        for (int i = 0; i < tl->lineCount(); ++i)
            if (y < tl->lineAt(i).y() + tl->lineAt(i).height()) {
                line = tl->lineAt(i);
                break;
            }
        return target.position() + line.xToCursor(p.x());
    }
    return table->firstPosition();
}

int TBlockLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    if (m_suspended)
        return accuracy == Qt::FuzzyHit ? 0 : -1;
    int n = blockAtY(point.y());
    if (n < 0)
        return accuracy == Qt::FuzzyHit ? 0 : -1;
    // Laying out the block under the point may change its height and so
    // which block lies there: settle it in a few rounds.
    for (int round = 0; round < 4; ++round) {
        ensureLaidOut(document()->findBlockByNumber(n));
        const int again = blockAtY(point.y());
        if (again == n)
            break;
        n = again;
    }
    const QTextBlock b = document()->findBlockByNumber(n);
    ensureLaidOut(b);
    if (QTextTable *table = tableOf(b)) {
        ensureTops();
        return hitTable(table, m_tops[document()->findBlock(table->firstPosition()).blockNumber()], point, accuracy);
    }
    QTextLayout *tl = b.layout();
    ensureTops();
    const double y = point.y() - m_tops[n];
    if (!tl || tl->lineCount() == 0)
        return b.position();
    QTextLine line = tl->lineAt(tl->lineCount() - 1);
    for (int i = 0; i < tl->lineCount(); ++i) {
        const QTextLine l = tl->lineAt(i);
        if (y < l.y() + l.height()) {
            line = l;
            break;
        }
    }
    if (accuracy == Qt::ExactHit) {
        const QRectF r = line.naturalTextRect();
        if (point.x() < r.left() || point.x() > r.right() || y < line.y() || y > line.y() + line.height())
            return -1;
    }
    return b.position() + line.xToCursor(point.x());
}

void TBlockLayout::draw(QPainter *painter, const PaintContext &context)
{
    if (m_suspended)
        return;
    ensureTops();
    QTextDocument *doc = document();
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(0, 0, width(), total());
    int n = blockAtY(clip.top());
    if (n < 0)
        return;
    // Lay out what is exposed (estimates become real heights), then find the
    // first exposed block again.
    for (int round = 0; round < 4; ++round) {
        bool changed = false;
        for (QTextBlock b = doc->findBlockByNumber(n); b.isValid(); b = b.next()) {
            if (m_tops[b.blockNumber()] > clip.bottom())
                break;
            if (!m_laidOut[b.blockNumber()]) {
                layoutBlock(b);
                changed = true;
            }
        }
        ensureTops();
        const int again = blockAtY(clip.top());
        if (!changed && again == n)
            break;
        n = again;
    }
    painter->save();
    painter->setPen(context.palette.color(QPalette::Text));
    for (QTextBlock b = doc->findBlockByNumber(n); b.isValid(); b = b.next()) {
        const int num = b.blockNumber();
        if (QTextTable *table = tableOf(b)) {
            const int first = document()->findBlock(table->firstPosition()).blockNumber();
            const double top = m_tops[first];
            if (top > clip.bottom())
                break;
            drawTable(painter, table, top, context);
            // On after the table.
            const QTextBlock after = doc->findBlock(table->lastPosition() + 1);
            if (!after.isValid() || after.blockNumber() <= num)
                break;
            b = after.previous();
            continue;
        }
        const double top = m_tops[num];
        if (top > clip.bottom())
            break;
        const QTextBlockFormat bf = b.blockFormat();
        if (bf.hasProperty(QTextFormat::BackgroundBrush))
            painter->fillRect(QRectF(0, top, width(), m_heights[num]), bf.background());
        drawBlock(painter, b, QPointF(0, top), clip, context);
    }
    painter->restore();
}

void TBlockLayout::drawBlock(QPainter *painter, const QTextBlock &b, const QPointF &offset, const QRectF &clip,
                             const PaintContext &context) const
{
    QTextLayout *tl = b.layout();
    if (!tl)
        return;
    QList<QTextLayout::FormatRange> selections;
    const int bpos = b.position(), blen = b.length();
    for (const Selection &s : context.selections) {
        const int start = qMax(s.cursor.selectionStart(), bpos) - bpos;
        const int end = qMin(s.cursor.selectionEnd(), bpos + blen) - bpos;
        if (end > start)
            selections << QTextLayout::FormatRange{start, end - start, s.format};
    }
    tl->draw(painter, offset, selections, clip);
    // List items: the label in the space before the first line.
    if (b.textList() && tl->lineCount() > 0) {
        const QTextLine line = tl->lineAt(0);
        const QString label = plaintext::listLabel(b);
        QFontMetricsF fm(b.charFormat().font(), painter->device());
        painter->setFont(b.charFormat().font());
        const double x = line.x() - fm.horizontalAdvance(label) - fm.horizontalAdvance(QLatin1Char(' '));
        painter->drawText(QPointF(qMax(0.0, x), offset.y() + line.y() + line.ascent()), label);
    }
    if (context.cursorPosition >= bpos && context.cursorPosition < bpos + blen)
        tl->drawCursor(painter, offset, context.cursorPosition - bpos, 1);
}

void TBlockLayout::drawTable(QPainter *painter, QTextTable *table, double top, const PaintContext &context) const
{
    const TableGeometry *g = tableGeometry(table);
    if (!g)
        return;
    const QTextTableFormat tf = table->format();
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(0, top, width(), g->height);
    int index = 0;
    for (const QTextTableCell &cell : anchorCells(table)) {
        const QRectF rect = g->cells.value(index++).translated(0, top);
        const QTextCharFormat cf = cell.format();
        if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
            painter->fillRect(rect, cf.background());
        if (tf.border() > 0) {
            painter->save();
            QColor ink = tf.borderBrush().style() != Qt::NoBrush ? tf.borderBrush().color() : QColor(Qt::darkGray);
            painter->setPen(QPen(ink, tf.border()));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(rect);
            painter->restore();
        }
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
            const QTextBlock b = it.currentBlock();
            if (b.isValid())
                drawBlock(painter, b, QPointF(0, top + g->blocks.value(b.blockNumber()).top()), clip, context);
        }
    }
}

#include "BlockLayout.moc"
