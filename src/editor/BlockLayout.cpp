/*
 * Lays out a QTextDocument block by block, with per-block arrays (heights, laid-out flags, right
 * edges, long-paragraph pieces, frame placements) that stay aligned with block numbers. Blocks
 * start with estimated heights; draw, hitTest and the bounding-rect queries lay out what they
 * touch, and the tops are summed again lazily from the first changed block. Wrapped paragraphs
 * longer than TParagraphLines::LongParagraph are laid out in pieces, first only to kFirstReach,
 * then finished by a timer in short slices once editing pauses. Frames such as tables are laid out
 * whole through TFrameLayout, keyed by their first block number. documentChanged reshapes the
 * arrays around each edit, keeps unchanged lines of long paragraphs, and reports repaints and size
 * changes.
 */
#include "BlockLayout.h"

#include "HiddenText.h"

#include "ParagraphLines.h"
#include "PlainText.h"
#include "UnderlineMarks.h"

#include <QElapsedTimer>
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
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// How far a long paragraph is laid out at first (enough for a screen or two),
// how long the text must be left alone before the rest follows, and how long
// each step of that takes (milliseconds).
constexpr double kFirstReach = 3000;
constexpr int kCompletionPause = 250;
constexpr int kCompletionSlice = 8;

} // namespace

// Pictures inside the text: sized by their format (or the image itself) and
// drawn from the document's resources.
class TImageObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    // A format with both a width and a height wins; otherwise the image's own size is used, and 16
    // by 16 when no image resource is found, so a missing picture still takes up room.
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
        // A missing image draws nothing, leaving the space intrinsicSize gave it empty.
        const QImage img = image(doc, format.toImageFormat());
        if (!img.isNull())
            painter->drawImage(rect, img);
    }

private:
    static QImage image(QTextDocument *doc, const QTextImageFormat &f)
    {
        // The resource is looked up with the format's name as a URL; a QImage is returned as is, a
        // QPixmap is converted, and anything else gives a null image.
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
    , m_completion(new QTimer(this))
{
    // Single-shot, so each start() restarts the pause instead of adding another timeout.
    m_completion->setSingleShot(true);
    connect(m_completion, &QTimer::timeout, this, &TBlockLayout::completeSome);
    // Pictures of the ImageObject type are sized and drawn by TImageObject.
    registerHandler(QTextFormat::ImageObject, m_images);
    // Fills every per-block array with one entry per block and estimated heights before the first
    // query arrives.
    relayoutAll();
}

TBlockLayout::~TBlockLayout() = default;

// Positions, never cursors: a cursor asks the layout where its block is,
// which would ask for the frame again.
QTextFrame *TBlockLayout::frameOf(const QTextBlock &block) const
{
    QTextFrame *root = document()->rootFrame();
    // With no child frames under the root no block can be in a frame, which spares the frameAt
    // lookup.
    if (root->childFrames().isEmpty())
        return nullptr;
    QTextFrame *frame = document()->frameAt(block.position());
    // Climbs to the frame directly under the root, so a block in a nested table resolves to its
    // outermost frame; a block in no child frame ends at the root and yields nullptr.
    while (frame && frame != root && frame->parentFrame() != root)
        frame = frame->parentFrame();
    return frame == root ? nullptr : frame;
}

int TBlockLayout::firstBlockOf(const QTextFrame *frame) const
{
    // A frame is numbered by its first block, the key under which m_frames holds its geometry.
    return document()->findBlock(frame->firstPosition()).blockNumber();
}

double TBlockLayout::width() const
{
    const double w = document()->textWidth();
    // A text width of zero or less means lines do not wrap; the available width is then taken as
    // 1e6.
    return w > 0 ? w : 1e6;
}

double TBlockLayout::total() const
{
    ensureTops();
    // The top margin is already in m_tops[0]; documentSize adds the bottom margin.
    return m_tops.empty() ? 0 : m_tops.back() + m_heights.back();
}

// Keeps m_widest equal to the maximum of m_rights without a full scan. Example: rights {50, 80},
// widest 80; setting block 1 to 60 lowers the block that held the maximum, so only the stale flag
// is set, and widest() then rescans and finds 60.
void TBlockLayout::setRight(size_t block, double right) const
{
    if (block >= m_rights.size())
        return;
    const double old = m_rights[block];
    m_rights[block] = right;
    // Once stale, the next widest() rescans every entry anyway, so nothing needs tracking here.
    if (m_widestStale)
        return;
    if (right >= m_widest)
        m_widest = right;
    else if (old >= m_widest)
        m_widestStale = true;
}

double TBlockLayout::widest() const
{
    if (m_widestStale) {
        // An empty document gives a widest reach of 0.
        m_widest = m_rights.empty() ? 0 : *std::max_element(m_rights.begin(), m_rights.end());
        m_widestStale = false;
    }
    return m_widest;
}

void TBlockLayout::ensureTops() const
{
    // A size mismatch means blocks came or went, so every top is computed again.
    if (m_tops.size() != m_heights.size()) {
        m_tops.resize(m_heights.size());
        m_dirtyFrom = 0;
    }
    // Each top is the previous top plus the previous height, starting at the document margin.
    // Example: margin 4, heights {20, 30} give tops {4, 24}; only entries from m_dirtyFrom on are
    // recomputed.
    for (size_t i = m_dirtyFrom; i < m_heights.size(); ++i)
        m_tops[i] = i == 0 ? document()->documentMargin() : m_tops[i - 1] + m_heights[i - 1];
    m_dirtyFrom = m_heights.size();
}

int TBlockLayout::blockAtY(double y) const
{
    ensureTops();
    if (m_tops.empty())
        return -1;
    // upper_bound finds the first top greater than y, and the block before it holds y. Example:
    // tops {4, 24, 54}, y 30 gives index 2, so block 1; y above the first top still gives block 0,
    // and y past the end gives the last block.
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return qMax(0, int(it - m_tops.begin()) - 1);
}

double TBlockLayout::estimate(const QTextBlock &block) const
{
    const QFont font = document()->defaultFont();
    // Font metrics are cached and measured again only when the default font changes.
    if (font != m_metricsFont) {
        const QFontMetricsF fm(font);
        m_metricsFont = font;
        m_charWidth = fm.averageCharWidth();
        m_lineSpacing = fm.lineSpacing();
    }
    const double avail = qMax(1.0, width() - 2 * document()->documentMargin());
    // length() counts the paragraph mark, hence the minus one; an empty paragraph still counts one
    // character.
    const double chars = qMax(1, block.length() - 1);
    // Wrapped text takes characters times the average width over the available width, rounded up.
    // Example: 200 characters at 7 px in 700 px give 2 lines; unwrapped text is always one line.
    const double lines = document()->textWidth() > 0 ? std::ceil(chars * m_charWidth / avail) : 1;
    double h = qMax(1.0, lines) * m_lineSpacing;
    if (m_pageBreakSpace > 0 && (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
        h += m_pageBreakSpace;
    // Unwrapped, a line is as wide as its text: the scroll range reaches it
    // before it is laid out.
    setRight(size_t(qMax(0, block.blockNumber())),
             document()->textWidth() > 0 ? 0 : document()->documentMargin() + chars * m_charWidth);
    return h;
}

void TBlockLayout::ensureLaidOut(const QTextBlock &block) const
{
    const int n = block.blockNumber();
    // Numbers outside the arrays are ignored.
    if (n < 0 || size_t(n) >= m_laidOut.size())
        return;
    if (QTextFrame *frame = frameOf(block)) {
        // A framed block lays out its whole frame when the frame has no geometry yet or this block
        // was never laid out.
        if (m_frames.find(firstBlockOf(frame)) == m_frames.end() || !m_laidOut[n])
            layoutFrame(frame);
    } else if (!m_laidOut[n]) {
        layoutBlock(block);
    }
}

bool TBlockLayout::isLong(const QTextBlock &block) const
{
    // Only wrapped paragraphs longer than LongParagraph are laid out in pieces.
    if (block.length() <= TParagraphLines::LongParagraph || document()->textWidth() <= 0)
        return false;
    // Pictures are sized by the document's own handler, which a layout of
    // a window of text never asks: such paragraphs stay whole.
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            return false;
    return true;
}

template<typename Extend>
bool TBlockLayout::extendLong(const QTextBlock &block, Extend extend) const
{
    // Returns false when the block has no partial lines, they are complete, or `extend` reports no
    // progress.
    TParagraphLines *lines = longLines(block);
    if (!lines || lines->complete() || !extend(*lines))
        return false;
    const size_t n = size_t(block.blockNumber());
    // Bottom margin included, matching what layoutText returns for the same paragraph.
    const double h = lines->height() + block.blockFormat().bottomMargin();
    // A framed block's height lives in its frame's first block, so only blocks outside frames are
    // updated; tops from this block down are marked for recomputation and a size check is queued.
    if (n < m_heights.size() && h != m_heights[n] && !frameOf(block)) {
        m_heights[n] = h;
        m_dirtyFrom = std::min(m_dirtyFrom, n);
        scheduleSizeCheck();
    }
    return true;
}

void TBlockLayout::scheduleCompletion() const
{
    // Restarting a running timer postpones completion until edits have stopped for the whole
    // pause.
    m_completion->start(kCompletionPause);
}

// Long paragraphs are laid out only as far as they are shown or asked for;
// once the text is left alone, the rest of their lines are made a little at
// a time.
void TBlockLayout::completeSome()
{
    // Each call spends about kCompletionSlice milliseconds at most, extending two pieces at a
    // time, and then reschedules itself with a zero timeout while a paragraph is unfinished or
    // time ran out, so events are handled between slices.
    QElapsedTimer spent;
    spent.start();
    QTextDocument *doc = document();
    for (size_t n = 0; n < m_long.size(); ++n) {
        TParagraphLines *lines = m_long[n].get();
        if (!lines || lines->complete())
            continue;
        const QTextBlock b = doc->findBlockByNumber(int(n));
        // Tops must be current before the repaint's starting point is read from them.
        ensureTops();
        // Repaints from the bottom of the last piece made so far, the part that gains lines and
        // everything shifted below it.
        const double from = m_tops[n] + lines->pieces().back().top + lines->pieces().back().height;
        while (!lines->complete() && spent.elapsed() < kCompletionSlice)
            extendLong(b, [](TParagraphLines &l) { return l.extend(2); });
        ensureTops();
        Q_EMIT update(QRectF(0, from, 1e9, 1e9));
        // Stopping at an unfinished paragraph leaves it, and the later ones, for the next slice.
        if (!lines->complete() || spent.elapsed() >= kCompletionSlice) {
            m_completion->start(0);
            return;
        }
    }
}

TParagraphLines *TBlockLayout::longLines(const QTextBlock &block) const
{
    const int n = block.blockNumber();
    // Null for numbers outside the array and for blocks laid out without pieces.
    return n >= 0 && size_t(n) < m_long.size() ? m_long[size_t(n)].get() : nullptr;
}

// Lays out one paragraph at x within availWidth and returns its height with top and bottom margins
// and any page-break space; rightEdge receives the farthest reach of a line. Long paragraphs go to
// TParagraphLines, rebuilt from an Edit or laid out to kFirstReach (or wholly when `whole` is
// set); others use the block's own QTextLayout.
double TBlockLayout::layoutText(const QTextBlock &block, double x, double availWidth, const Edit *edit, bool whole,
                                double *rightEdge) const
{
    QTextLayout *tl = block.layout();
    const QTextBlockFormat bf = block.blockFormat();
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(bf.alignment());
    option.setTextDirection(block.textDirection());
    if (!bf.tabPositions().isEmpty())
        option.setTabs(bf.tabPositions());
    // Wrapping follows the text width: zero or less lays each paragraph out on one line.
    option.setWrapMode(document()->textWidth() > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);

    const double indentStep = document()->indentWidth();
    // Left inset adds the margin, indent levels and the list's own indent. Example: margin 10,
    // indent 2, indent width 40, list indent 1 give 10 + 80 + 40 = 130.
    double left = bf.leftMargin() + bf.indent() * indentStep;
    if (QTextList *list = block.textList())
        left += list->format().indent() * indentStep;
    const double right = bf.rightMargin();
    double y = bf.topMargin();
    if (m_pageBreakSpace > 0 && (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
        y += m_pageBreakSpace;
    // Line advance by the block's line-height type. Example: on a 20 px line, ProportionalHeight
    // 150 gives 30, FixedHeight 18 gives 18, LineDistanceHeight 4 gives 24.
    auto lineHeight = [bf](const QTextLine &line) {
        switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight: return line.height() * bf.lineHeight() / 100.0;
        case QTextBlockFormat::FixedHeight: return bf.lineHeight();
        case QTextBlockFormat::MinimumHeight: return qMax(bf.lineHeight(), line.height());
        case QTextBlockFormat::LineDistanceHeight: return line.height() + bf.lineHeight();
        default: return line.height();
        }
    };

    const int n = block.blockNumber();
    if (n >= 0 && size_t(n) < m_long.size()) {
        if (isLong(block)) {
            // The block's own layout stays empty: Qt's code that finds no
            // lines there asks us.
            tl->clearLayout();
            TParagraphLines::Style style;
            style.font = document()->defaultFont();
            style.option = option;
            // The character formats are joined by the masks for hidden text, chosen by
            // m_showHidden.
            style.formats = block.textFormats() + hiddentext::masks(block, m_showHidden);
            style.x = x;
            style.width = availWidth;
            style.left = left;
            style.right = right;
            style.firstIndent = bf.textIndent();
            style.top = y;
            style.lineHeight = lineHeight;
            auto lines = std::make_unique<TParagraphLines>();
            const QString text = block.text();
            if (edit)
                lines->relayout(text, style, edit->before, edit->editStart, edit->editEnd, edit->after, edit->validFrom,
                                edit->shift);
            else
                lines->layout(text, style, whole ? 1e300 : kFirstReach);
            if (whole)
                lines->extendToY(1e300);
            const double h = lines->height() + bf.bottomMargin();
            if (rightEdge) // only wrapped text is laid out in pieces, and holds no picture
                *rightEdge = x + availWidth;
            m_long[size_t(n)] = std::move(lines);
            // Only a partial layout needs the timer to finish its lines.
            if (!whole && !m_long[size_t(n)]->complete())
                scheduleCompletion();
            return h;
        }
        // A paragraph that is no longer long drops its pieces and falls through to the block's own
        // layout.
        m_long[size_t(n)].reset();
    }

    hiddentext::applyMasks(block, m_showHidden);
    tl->setTextOption(option);
    tl->setFont(document()->defaultFont());
    bool first = true;
    double reach = 0;
    tl->beginLayout();
    for (;;) {
        QTextLine line = tl->createLine();
        if (!line.isValid())
            break;
        // Only the first line takes the paragraph's first-line indent.
        const double indent = first ? bf.textIndent() : 0;
        // Width kept at 1 or more, so a narrow column still gets lines of positive width.
        line.setLineWidth(qMax(1.0, availWidth - left - right - indent));
        line.setPosition(QPointF(x + left + indent, y));
        // A picture or a line that does not wrap may end past the line's width.
        reach = qMax(reach, line.x() + line.naturalTextWidth() + right);
        // The next line starts after the advance the line-height type gives, not the line's
        // natural height.
        y += lineHeight(line);
        first = false;
    }
    tl->endLayout();
    if (rightEdge)
        *rightEdge = reach;
    return y + bf.bottomMargin();
}

void TBlockLayout::layoutBlock(const QTextBlock &block, const Edit *edit) const
{
    // A block in a frame is laid out together with its whole frame.
    if (QTextFrame *frame = frameOf(block)) {
        layoutFrame(frame);
        return;
    }
    const double margin = document()->documentMargin();
    double reach = 0;
    const double h = layoutText(block, margin, width() - 2 * margin, edit, false, &reach);
    const int n = block.blockNumber();
    if (n >= 0 && size_t(n) < m_heights.size()) {
        setRight(size_t(n), reach);
        // Compared before storing, so a changed height marks tops dirty from this block, sets
        // m_moved and queues a size check.
        if (h != m_heights[n]) {
            m_dirtyFrom = std::min(m_dirtyFrom, size_t(n));
            m_moved = true;
            scheduleSizeCheck();
        }
        m_heights[n] = h;
        m_laidOut[n] = 1;
        // A width of -1 keeps placeInFrame from reusing an old frame placement for this block.
        m_inFrame[n].width = -1;
    }
}

// Tables and other frames: the first block of the frame carries the whole
// frame's height in the running sums and the others none; where each block
// stands inside the frame is kept apart, relative to the frame's top.
void TBlockLayout::layoutFrame(QTextFrame *frame) const
{
    const double margin = document()->documentMargin();
    // TFrameLayout calls placeInFrame for each block it places.
    TFrameLayout g = TFrameLayout::layout(frame, margin, width() - 2 * margin,
                                          [this](const QTextBlock &b, double x, double w) { return placeInFrame(b, x, w); });
    const int first = firstBlockOf(frame);
    const int last = document()->findBlock(frame->lastPosition()).blockNumber();
    for (int n = first; n <= last && size_t(n) < m_heights.size(); ++n) {
        // The frame's first block carries the whole height and its other blocks 0, so blockAtY
        // lands on the first block for any y inside the frame.
        const double h = n == first ? g.height() : 0.0;
        setRight(size_t(n), n == first ? g.right() : 0.0);
        if (h != m_heights[n]) {
            m_dirtyFrom = std::min(m_dirtyFrom, size_t(n));
            scheduleSizeCheck();
        }
        m_heights[n] = h;
    }
    const auto old = m_frames.find(first);
    // A new frame, or one whose shape differs from its previous geometry, counts as moved.
    if (old == m_frames.end() || !old->second.sameShape(g))
        m_moved = true;
    m_frames[first] = std::move(g);
}

TFrameLayout::Placed TBlockLayout::placeInFrame(const QTextBlock &block, double x, double width) const
{
    const size_t n = size_t(block.blockNumber());
    const bool known = n < m_inFrame.size();
    // A block laid out before at the same x and width reuses its cached placement.
    if (known && m_laidOut[n] && m_inFrame[n].x == x && m_inFrame[n].width == width)
        return m_inFrame[n].placed;
    // A cell's height is its table's: its lines are made whole.
    TFrameLayout::Placed placed;
    placed.height = layoutText(block, x, width, nullptr, true, &placed.right);
    // Blocks outside the arrays are laid out but not cached.
    if (known) {
        m_inFrame[n] = InFrame{x, width, placed};
        m_laidOut[n] = 1;
    }
    return placed;
}

const TFrameLayout *TBlockLayout::frameGeometry(QTextFrame *frame) const
{
    const int first = firstBlockOf(frame);
    auto it = m_frames.find(first);
    // Geometry is made on first request.
    if (it == m_frames.end()) {
        layoutFrame(frame);
        it = m_frames.find(first);
    }
    return it == m_frames.end() ? nullptr : &it->second;
}

void TBlockLayout::estimateFrame(QTextFrame *frame) const
{
    // A table counts as a few lines per row, another frame as its
    // paragraphs, until it is laid out.
    const int first = firstBlockOf(frame);
    const int last = document()->findBlock(frame->lastPosition()).blockNumber();
    double height = 0, right = 0;
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        // Example: 4 rows at a line spacing of 20 estimate 120.
        height = table->rows() * 1.5 * m_lineSpacing;
        // Only fixed column widths count toward the right edge; other widths add nothing.
        right = document()->documentMargin();
        for (const QTextLength &l : table->format().columnWidthConstraints())
            if (l.type() == QTextLength::FixedLength)
                right += l.rawValue();
    } else {
        for (QTextBlock b = document()->findBlockByNumber(first); b.isValid() && b.blockNumber() <= last; b = b.next())
            height += estimate(b);
    }
    for (int n = first; n <= last && size_t(n) < m_heights.size(); ++n) {
        m_heights[n] = n == first ? height : 0;
        setRight(size_t(n), n == first ? right : 0);
    }
    // Tops are marked dirty from the frame's first block.
    m_dirtyFrom = std::min(m_dirtyFrom, size_t(qMax(0, first)));
}

void TBlockLayout::scheduleSizeCheck() const
{
    // An estimate that became a real height changes the document's size.
    // The news goes out from the event loop, never in the middle of a paint
    // or a hit test that caused the layout.
    if (m_sizeCheckPending)
        return;
    // The flag merges any number of requests before the event loop runs into one queued call.
    m_sizeCheckPending = true;
    // Called from const methods, while the queued call changes members and emits signals.
    auto *self = const_cast<TBlockLayout *>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            self->m_sizeCheckPending = false;
            const QSizeF size = self->documentSize();
            // Signals go out only when the size really changed.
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
    // Every per-block array is reset to one entry per block, with frame geometry cleared, so no
    // layout survives.
    m_heights.assign(count, 0);
    m_laidOut.assign(count, 0);
    m_rights.assign(count, 0);
    m_widest = 0;
    m_widestStale = false;
    m_long.clear();
    m_long.resize(count);
    m_inFrame.assign(count, InFrame());
    m_dirtyFrom = 0;
    m_frames.clear();
    size_t i = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next(), ++i) {
        b.clearLayout();
        m_heights[i] = estimate(b);
    }
    // Frames are estimated after the blocks, replacing their blocks' estimates: the first gets the
    // frame's height and the others 0.
    for (QTextFrame *frame : document()->rootFrame()->childFrames())
        estimateFrame(frame);
}

// Everything laid out again (as estimates), and the view told.
void TBlockLayout::relayoutAndAnnounce()
{
    relayoutAll();
    ensureTops();
    Q_EMIT update(QRectF(0, 0, 1e9, 1e9));
    // Later size checks compare against the size just announced.
    m_lastSize = documentSize();
    Q_EMIT documentSizeChanged(m_lastSize);
}

void TBlockLayout::suspend()
{
    // While suspended, documentChanged ignores edits and the queries return empty rectangles or
    // the last size; resume rebuilds everything because the arrays may no longer match the text.
    m_suspended = true;
}

void TBlockLayout::resume()
{
    // Resuming without a suspend does nothing.
    if (!m_suspended)
        return;
    m_suspended = false;
    relayoutAndAnnounce();
}

void TBlockLayout::setPageBreakSpace(double space)
{
    // An unchanged value spares a full relayout; the same holds in setShowHidden.
    if (space == m_pageBreakSpace)
        return;
    m_pageBreakSpace = space;
    relayoutAndAnnounce();
}

void TBlockLayout::setShowHidden(bool show)
{
    if (show == m_showHidden)
        return;
    m_showHidden = show;
    relayoutAndAnnounce();
}

void TBlockLayout::documentChanged(int from, int, int charsAdded)
{
    // Edits made while suspended are covered by resume's full rebuild.
    if (m_suspended)
        return;
    QTextDocument *doc = document();
    const int blocks = doc->blockCount();
    const QTextBlock firstBlock = doc->findBlock(from);
    // The block that holds the end of the added text.
    const QTextBlock lastBlock = doc->findBlock(qMax(from, from + charsAdded));
    const int first = firstBlock.isValid() ? firstBlock.blockNumber() : 0;
    // Blocks gained (positive) or lost (negative) since the arrays were last shaped.
    const int delta = blocks - int(m_heights.size());
    // Falls back to a full rebuild when the first block lies past the arrays or more blocks were
    // lost than follow it. Example: 10 entries, first 8, delta -3 needs entries up to 11, so
    // everything is laid out again.
    if (size_t(first) >= m_heights.size() || (delta < 0 && size_t(first + 1 - delta) > m_heights.size())) {
        // A change this bookkeeping cannot place: lay everything out again.
        relayoutAndAnnounce();
        return;
    }
    // The lines of long paragraphs the edit touched: the one it starts in,
    // and the one that held the text after the removed part (the same one
    // when no paragraph mark came or went).
    const int last = lastBlock.isValid() ? lastBlock.blockNumber() : blocks - 1;
    m_moved = delta != 0;
    // The added text spans last - first paragraph marks and the count changed by delta, so (last -
    // first) - delta marks were removed. Example: deleting one mark joins two paragraphs, last
    // equals first, delta -1, removedMarks 1.
    const int removedMarks = (last - first) - delta;
    // The old lines are taken out before the arrays are reshaped, so the erase below cannot drop
    // them.
    std::unique_ptr<TParagraphLines> head = std::move(m_long[size_t(first)]);
    std::unique_ptr<TParagraphLines> tailOwned;
    TParagraphLines *tail = head.get();
    if (removedMarks != 0) {
        tail = nullptr;
        // The old paragraph that held the text after the removed part sits at first + removedMarks
        // in the old numbering.
        if (removedMarks > 0 && size_t(first + removedMarks) < m_long.size()) {
            tailOwned = std::move(m_long[size_t(first + removedMarks)]);
            tail = tailOwned.get();
        }
    }
    if (delta > 0) {
        // New entries go in after the first block, so every later entry still matches its block
        // number.
        m_heights.insert(m_heights.begin() + first + 1, size_t(delta), 0.0);
        m_rights.insert(m_rights.begin() + first + 1, size_t(delta), 0.0);
        m_laidOut.insert(m_laidOut.begin() + first + 1, size_t(delta), char(0));
        m_inFrame.insert(m_inFrame.begin() + first + 1, size_t(delta), InFrame());
        std::vector<std::unique_ptr<TParagraphLines>> none(static_cast<size_t>(delta));
        m_long.insert(m_long.begin() + first + 1, std::make_move_iterator(none.begin()),
                      std::make_move_iterator(none.end()));
    } else if (delta < 0) {
        m_heights.erase(m_heights.begin() + first + 1, m_heights.begin() + first + 1 - delta);
        m_rights.erase(m_rights.begin() + first + 1, m_rights.begin() + first + 1 - delta);
        // A removed right edge may have been the widest.
        m_widestStale = true;
        m_laidOut.erase(m_laidOut.begin() + first + 1, m_laidOut.begin() + first + 1 - delta);
        m_inFrame.erase(m_inFrame.begin() + first + 1, m_inFrame.begin() + first + 1 - delta);
        for (int i = 0; i < -delta; ++i)
            m_long[size_t(first + 1 + i)].reset();
        m_long.erase(m_long.begin() + first + 1, m_long.begin() + first + 1 - delta);
    }
    m_dirtyFrom = std::min(m_dirtyFrom, size_t(first));
    // Block numbers moved: frames are placed again when next needed (the
    // lines of their blocks are kept).
    if (delta != 0)
        m_frames.clear();
    const QTextBlock end = lastBlock.isValid() ? lastBlock.next() : QTextBlock();
    // A typing-sized change is laid out at once; a large one (a new width, a
    // pasted chapter) gets estimates, and its blocks are laid out as they are
    // painted or asked for.
    const bool eager = last - first < 64;
    // Long paragraphs at either end of the edit keep the lines the edit
    // cannot have changed.
    Edit headEdit, tailEdit;
    // A change over a whole paragraph (a new width, a new text) leaves no
    // line to keep: it is laid out afresh, as far as it is shown.
    if (first == last && firstBlock.isValid() && from <= firstBlock.position()
        && from + charsAdded >= firstBlock.position() + firstBlock.length() - 1) {
        head.reset();
        tail = nullptr;
    }
    // Offsets of the edit inside the new paragraph. Example: paragraph at 100, 5 characters added
    // at 130 give editStart 30 and editEnd 35.
    if (head && firstBlock.isValid()) {
        headEdit.before = head.get();
        headEdit.editStart = from - firstBlock.position();
        headEdit.editEnd = qMin(firstBlock.length() - 1, from + charsAdded - firstBlock.position());
    }
    if (tail && lastBlock.isValid()) {
        // The text after the edit is the same in the old paragraph and in
        // the new one: count it from the end.
        const int after = lastBlock.position() + lastBlock.length() - 1 - (from + charsAdded);
        // When the edit stays in one paragraph, the tail's data joins the head's edit.
        Edit &e = last == first ? headEdit : tailEdit;
        e.editEnd = from + charsAdded - lastBlock.position();
        e.after = tail;
        // validFrom is where that unchanged text starts in the old lines, and shift maps old
        // offsets to new ones. Example: old tail length 500, after 200, editEnd 40 give validFrom
        // 300 and shift -260.
        e.validFrom = tail->length() - after;
        e.shift = e.editEnd - e.validFrom;
        if (after < 0 || e.validFrom < 0) // not the text it was: nothing to keep
            e.after = nullptr;
    }
    // Read before any layout below, to tell later whether the first block kept its height.
    const double heightBefore = size_t(first) < m_heights.size() ? m_heights[size_t(first)] : -1;
    std::vector<QTextFrame *> frames; // that the edit reached into
    // Walks only the blocks the edit reached, from the first block to the one after the last.
    for (QTextBlock b = firstBlock.isValid() ? firstBlock : doc->begin(); b.isValid() && b != end; b = b.next()) {
        if (QTextFrame *frame = frameOf(b)) {
            const int n = b.blockNumber();
            m_laidOut[n] = 0;
            if (!eager) {
                b.clearLayout();
                m_long[size_t(n)].reset();
            }
            // Consecutive blocks share their frame, so each frame is kept once.
            if (frames.empty() || frames.back() != frame)
                frames.push_back(frame);
            continue;
        }
        if (eager) {
            const int n = b.blockNumber();
            const bool headKept = n == first && (headEdit.before || headEdit.after);
            // The first block uses the head edit when it keeps lines, the last one the tail edit;
            // any other block is laid out afresh.
            layoutBlock(b, headKept ? &headEdit : n == last && tailEdit.after ? &tailEdit : nullptr);
        } else {
            const int n = b.blockNumber();
            b.clearLayout();
            m_laidOut[n] = 0;
            m_long[size_t(n)].reset();
            // A large change gets estimates, with layouts and pieces dropped until the blocks are
            // needed.
            m_heights[n] = estimate(b);
        }
    }
    for (QTextFrame *frame : frames) {
        if (eager) {
            layoutFrame(frame);
        } else {
            // The old geometry is dropped so the frame is laid out again when next needed.
            m_frames.erase(firstBlockOf(frame));
            estimateFrame(frame);
        }
    }
    // Pending completion waits for the full pause again after this edit.
    if (m_completion->isActive())
        scheduleCompletion();
    ensureTops();
    // Inside a frame, what changed may lie anywhere from the frame's top.
    const QTextFrame *around = firstBlock.isValid() ? frameOf(firstBlock) : nullptr;
    const int topBlock = around ? firstBlockOf(around) : first;
    const double top = size_t(topBlock) < m_tops.size() ? m_tops[topBlock] : 0;
    // Only an eager edit inside one paragraph, with no block gained or lost, can limit the repaint
    // to remade lines.
    const TParagraphLines *lines = eager && first == last && delta == 0 ? m_long[size_t(first)].get() : nullptr;
    if (lines && m_heights[size_t(first)] == heightBefore && lines->piecesMade() > 0) {
        // An edit inside a long paragraph that kept its height: only the
        // lines made again look different.
        const auto [from, to] = lines->madeSpan();
        // madeSpan is relative to the paragraph's top, hence adding top.
        Q_EMIT update(QRectF(0, top + from, 1e9, to - from));
    } else if (eager && !m_moved && !lines) {
        // Nothing moved: only the blocks the edit touched look different.
        double y0 = 1e300, y1 = -1e300;
        for (QTextBlock b = firstBlock.isValid() ? firstBlock : doc->begin(); b.isValid() && b != end; b = b.next()) {
            const QRectF r = blockBoundingRect(b);
            y0 = std::min(y0, r.top());
            y1 = std::max(y1, r.bottom());
        }
        if (y1 >= y0)
            Q_EMIT update(QRectF(0, y0, 1e9, y1 - y0));
    } else {
        // Otherwise everything from the changed block, or its frame's top, down is repainted.
        Q_EMIT update(QRectF(0, top, 1e9, 1e9));
    }
    // The size is reported here at once rather than through the queued check.
    const QSizeF size = documentSize();
    if (size != m_lastSize) {
        m_lastSize = size;
        Q_EMIT documentSizeChanged(size);
    }
}

QSizeF TBlockLayout::documentSize() const
{
    // While suspended the last announced size stands.
    if (m_suspended)
        return m_lastSize;
    const double text = document()->textWidth() > 0 ? document()->textWidth() : 0;
    // Width is the text width or the widest reach plus the margin, whichever is larger; height is
    // the total plus the bottom margin.
    return QSizeF(qMax(text, widest() + document()->documentMargin()), total() + document()->documentMargin());
}

QRectF TBlockLayout::frameBoundingRect(QTextFrame *frame) const
{
    QTextFrame *root = document()->rootFrame();
    // The root frame, or no frame, covers the whole document.
    if (!frame || frame == root)
        return QRectF(QPointF(0, 0), documentSize());
    if (m_suspended)
        return QRectF();
    QTextFrame *outer = frame;
    // Nested frames are placed through their outermost frame's geometry, shifted down by that
    // frame's top.
    while (outer->parentFrame() && outer->parentFrame() != root)
        outer = outer->parentFrame();
    const TFrameLayout *g = frameGeometry(outer);
    ensureTops();
    const int first = firstBlockOf(outer);
    if (!g || first < 0 || size_t(first) >= m_tops.size())
        return QRectF();
    return g->frameRect(frame).translated(0, m_tops[size_t(first)]);
}

QRectF TBlockLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (m_suspended)
        return QRectF();
    if (QTextFrame *frame = frameOf(block)) {
        const TFrameLayout *g = frameGeometry(frame);
        ensureTops();
        const int first = firstBlockOf(frame);
        if (!g || first < 0 || size_t(first) >= m_tops.size())
            return QRectF();
        return g->blockRect(block.blockNumber()).translated(0, m_tops[size_t(first)]);
    }
    // Laid out first, so the rectangle has the real height, not an estimate; it always spans from
    // 0 across the layout's width.
    ensureLaidOut(block);
    ensureTops();
    const int n = block.blockNumber();
    if (n < 0 || size_t(n) >= m_heights.size())
        return QRectF();
    return QRectF(0, m_tops[n], width(), m_heights[n]);
}

int TBlockLayout::positionInBlock(const QTextBlock &b, const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    QTextLine line;
    double top = 0;
    int offset = 0;
    // Long lines are made down to the point first, so the line under it exists.
    extendLong(b, [&](TParagraphLines &l) { return l.extendToY(point.y()); });
    if (const TParagraphLines *lines = longLines(b)) {
        const TParagraphLines::Line l = lines->lineAtY(point.y());
        line = l.line;
        top = l.top;
        offset = l.textOffset;
    } else if (QTextLayout *tl = b.layout(); tl && tl->lineCount() > 0) {
        line = tl->lineAt(tl->lineCount() - 1);
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine l = tl->lineAt(i);
            if (point.y() < l.y() + l.height()) {
                line = l;
                break;
            }
        }
    }
    // A block with no lines answers with its start.
    if (!line.isValid())
        return b.position();
    // The point is relative to the block; subtracting the piece's top makes it relative to that
    // piece.
    const double y = point.y() - top;
    if (accuracy == Qt::ExactHit) {
        const QRectF r = line.naturalTextRect();
        // An exact hit outside the line's text gives -1.
        if (point.x() < r.left() || point.x() > r.right() || y < line.y() || y > line.y() + line.height())
            return -1;
    }
    // The piece's text offset turns the line's index into one within the paragraph.
    return b.position() + offset + line.xToCursor(point.x());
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
    // In a frame the point is made relative to the frame's top and handed to its geometry, which
    // resolves blocks with fuzzy hits.
    if (QTextFrame *frame = frameOf(b)) {
        const TFrameLayout *g = frameGeometry(frame);
        ensureTops();
        const int first = firstBlockOf(frame);
        if (!g || first < 0)
            return accuracy == Qt::FuzzyHit ? frame->firstPosition() : -1;
        return g->hit(frame, QPointF(point.x(), point.y() - m_tops[size_t(first)]), accuracy == Qt::ExactHit,
                      [this](const QTextBlock &block, const QPointF &p) {
                          return positionInBlock(block, p, Qt::FuzzyHit);
                      });
    }
    ensureTops();
    return positionInBlock(b, QPointF(point.x(), point.y() - m_tops[n]), accuracy);
}

void TBlockLayout::draw(QPainter *painter, const PaintContext &context)
{
    if (m_suspended)
        return;
    ensureTops();
    QTextDocument *doc = document();
    // No valid clip means the whole document.
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(0, 0, width(), total());
    int n = blockAtY(clip.top());
    if (n < 0)
        return;
    // Lay out what is exposed (estimates become real heights), then find the
    // first exposed block again.
    for (int round = 0; round < 4; ++round) {
        bool changed = false;
        for (QTextBlock b = doc->findBlockByNumber(n); b.isValid(); b = b.next()) {
            if (QTextFrame *frame = frameOf(b)) {
                const int first = firstBlockOf(frame);
                // A frame below the clip ends the pass.
                if (m_tops[size_t(first)] > clip.bottom())
                    break;
                if (m_frames.find(first) == m_frames.end()) {
                    layoutFrame(frame);
                    changed = true;
                }
                // On after the frame.
                const QTextBlock after = doc->findBlock(frame->lastPosition() + 1);
                // Guards against a frame whose following block is not after it; a missing block
                // ends the pass.
                if (!after.isValid() || after.blockNumber() <= b.blockNumber())
                    break;
                // The loop's next() then lands on the block after the frame.
                b = after.previous();
                continue;
            }
            if (m_tops[b.blockNumber()] > clip.bottom())
                break;
            if (!m_laidOut[b.blockNumber()]) {
                layoutBlock(b);
                changed = true;
            }
            const double top = m_tops[b.blockNumber()];
            // Long lines are made down to the clip's bottom, measured from the block's top.
            if (extendLong(b, [&](TParagraphLines &l) { return l.extendToY(clip.bottom() - top); }))
                changed = true;
        }
        ensureTops();
        const int again = blockAtY(clip.top());
        // Stops once a pass laid out nothing and the first exposed block stayed the same; at most
        // four passes run.
        if (!changed && again == n)
            break;
        n = again;
    }
    painter->save();
    painter->setPen(context.palette.color(QPalette::Text));
    for (QTextBlock b = doc->findBlockByNumber(n); b.isValid(); b = b.next()) {
        const int num = b.blockNumber();
        if (QTextFrame *frame = frameOf(b)) {
            const double top = m_tops[size_t(firstBlockOf(frame))];
            if (top > clip.bottom())
                break;
            if (const TFrameLayout *g = frameGeometry(frame))
                g->draw(painter, frame, top, clip, [&](const QTextBlock &block, double blockTop) {
                    drawBlock(painter, block, QPointF(0, blockTop), clip, context);
                });
            // On after the frame.
            const QTextBlock after = doc->findBlock(frame->lastPosition() + 1);
            if (!after.isValid() || after.blockNumber() <= num)
                break;
            b = after.previous();
            continue;
        }
        const double top = m_tops[num];
        if (top > clip.bottom())
            break;
        const QTextBlockFormat bf = b.blockFormat();
        // Only an explicit background is filled, across the layout's width and the block's height.
        if (bf.hasProperty(QTextFormat::BackgroundBrush))
            painter->fillRect(QRectF(0, top, width(), m_heights[num]), bf.background());
        drawBlock(painter, b, QPointF(0, top), clip, context);
    }
    painter->restore();
}

void TBlockLayout::drawBlock(QPainter *painter, const QTextBlock &b, const QPointF &offset, const QRectF &clip,
                             const PaintContext &context) const
{
    const TParagraphLines *lines = longLines(b);
    QTextLayout *tl = b.layout();
    if (!tl && !lines)
        return;
    QList<QTextLayout::FormatRange> selections;
    const int bpos = b.position(), blen = b.length();
    for (const Selection &s : context.selections) {
        // Each selection is clipped to the block and made relative to it. Example: selection 95 to
        // 130, block at 100 of length 20 give start 0 and end 20.
        const int start = qMax(s.cursor.selectionStart(), bpos) - bpos;
        const int end = qMin(s.cursor.selectionEnd(), bpos + blen) - bpos;
        if (end > start)
            selections << QTextLayout::FormatRange{start, end - start, s.format};
    }
    if (lines)
        lines->draw(painter, offset, selections, clip);
    else
        tl->draw(painter, offset, selections, clip);
    // Underline marks are drawn only for paragraphs in the block's own layout.
    if (!lines && underlinemarks::needed(b))
        underlinemarks::draw(painter, b, *tl, offset + tl->position());
    // List items: the label in the space before the first line.
    const QTextLine firstLine = lines ? lines->lineAt(0).line : tl->lineCount() > 0 ? tl->lineAt(0) : QTextLine();
    if (b.textList() && firstLine.isValid()) {
        const double top = lines ? lines->lineAt(0).top : 0;
        const QString label = plaintext::listLabel(b);
        QFontMetricsF fm(b.charFormat().font(), painter->device());
        painter->setFont(b.charFormat().font());
        // The label ends a space's width left of the first line, but never starts left of 0.
        const double x = firstLine.x() - fm.horizontalAdvance(label) - fm.horizontalAdvance(QLatin1Char(' '));
        painter->drawText(QPointF(qMax(0.0, x), offset.y() + top + firstLine.y() + firstLine.ascent()), label);
    }
    // The cursor is drawn in the block holding it, its paragraph mark's position included.
    if (context.cursorPosition >= bpos && context.cursorPosition < bpos + blen) {
        if (lines)
            lines->drawCursor(painter, offset, context.cursorPosition - bpos, 1);
        else
            tl->drawCursor(painter, offset, context.cursorPosition - bpos, 1);
    }
}

static TBlockLayout *ownerOf(const QTextBlock &block)
{
    // Null when the document's layout is not a TBlockLayout, so the static helpers fall back to
    // the block's own layout.
    return block.isValid() && block.document() ? qobject_cast<TBlockLayout *>(block.document()->documentLayout())
                                               : nullptr;
}

bool TBlockLayout::keepsOwnLines(const QTextBlock &block)
{
    const TBlockLayout *layout = ownerOf(block);
    if (!layout)
        return false;
    // Laid out first, so a long paragraph not yet laid out is still reported.
    layout->ensureLaidOut(block);
    return layout->longLines(block) != nullptr;
}

const TParagraphLines *TBlockLayout::paragraphLines(const QTextBlock &block)
{
    const TBlockLayout *layout = ownerOf(block);
    return layout ? layout->longLines(block) : nullptr;
}

int TBlockLayout::lineCount(const QTextBlock &block)
{
    if (const TBlockLayout *layout = ownerOf(block)) {
        layout->ensureLaidOut(block);
        // The lines are made to the end, so the count covers the whole paragraph.
        layout->extendLong(block, [](TParagraphLines &l) { return l.extendToY(1e300); });
        if (const TParagraphLines *lines = layout->longLines(block))
            return lines->lineCount();
    }
    return block.isValid() && block.layout() ? block.layout()->lineCount() : 0;
}

TBlockLayout::Line TBlockLayout::lineAt(const QTextBlock &block, int number)
{
    if (const TBlockLayout *layout = ownerOf(block)) {
        layout->ensureLaidOut(block);
        // Lines are made only as far as the line asked for.
        layout->extendLong(block, [number](TParagraphLines &l) { return l.extendToLine(number); });
        if (const TParagraphLines *lines = layout->longLines(block)) {
            const TParagraphLines::Line l = lines->lineAt(number);
            return Line{l.line, l.textOffset, l.top, l.number};
        }
    }
    QTextLayout *tl = block.isValid() ? block.layout() : nullptr;
    if (!tl || number < 0 || number >= tl->lineCount())
        return {};
    // Lines of the block's own layout have offset 0 and top 0.
    return Line{tl->lineAt(number), 0, 0, number};
}

TBlockLayout::Line TBlockLayout::lineForPosition(const QTextBlock &block, int position)
{
    if (const TBlockLayout *layout = ownerOf(block)) {
        layout->ensureLaidOut(block);
        // Lines are made only as far as the position.
        layout->extendLong(block, [position](TParagraphLines &l) { return l.extendToPosition(position); });
        if (const TParagraphLines *lines = layout->longLines(block)) {
            const TParagraphLines::Line l = lines->lineForPosition(position);
            return Line{l.line, l.textOffset, l.top, l.number};
        }
    }
    QTextLayout *tl = block.isValid() ? block.layout() : nullptr;
    if (!tl)
        return {};
    const QTextLine line = tl->lineForTextPosition(position);
    // A position the layout cannot place gives an empty Line.
    return line.isValid() ? Line{line, 0, 0, line.lineNumber()} : Line{};
}

TBlockLayout::Line TBlockLayout::lineAtY(const QTextBlock &block, double y)
{
    if (const TBlockLayout *layout = ownerOf(block)) {
        layout->ensureLaidOut(block);
        // Lines are made only down to y.
        layout->extendLong(block, [y](TParagraphLines &l) { return l.extendToY(y); });
        if (const TParagraphLines *lines = layout->longLines(block)) {
            const TParagraphLines::Line l = lines->lineAtY(y);
            return Line{l.line, l.textOffset, l.top, l.number};
        }
    }
    QTextLayout *tl = block.isValid() ? block.layout() : nullptr;
    if (!tl || tl->lineCount() == 0)
        return {};
    for (int i = 0; i < tl->lineCount(); ++i) {
        const QTextLine l = tl->lineAt(i);
        if (y < l.y() + l.height())
            return Line{l, 0, 0, i};
    }
    // A y below every line gives the last line.
    return Line{tl->lineAt(tl->lineCount() - 1), 0, 0, tl->lineCount() - 1};
}

#include "BlockLayout.moc"
