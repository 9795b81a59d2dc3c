#include "PageParagraphs.h"

#include "ParagraphLines.h"

#include <QPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

#include <algorithm>

namespace {

// Characters laid out at a time to find where lines start, and the lines a
// piece gets: about a page, so that drawing a page analyses little more
// than the page's own text.
constexpr int kWindow = 8192;
constexpr int kPieceLines = 40;

bool hasPictures(const QTextBlock &block)
{
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            return true;
    return false;
}

// Where the block's lines start, every few dozen lines, as the document's
// layout breaks them: windows of its text are laid out with the block's
// options in the same width, and a window's last two lines (which may break
// otherwise once the text goes on) are left to the next window.
std::vector<int> lineStarts(const QTextDocument &doc, const QTextBlock &block, double width, const QPaintDevice *device,
                            const std::atomic_bool *stop)
{
    const QTextBlockFormat bf = block.blockFormat();
    const double scale = device ? device->logicalDpiY() / 96.0 : 1.0;
    double left = bf.leftMargin() + bf.indent() * doc.indentWidth();
    if (QTextList *list = block.textList())
        left += list->format().indent() * doc.indentWidth();
    const double room = (width - (left + bf.rightMargin()) * scale);
    QTextOption option = doc.defaultTextOption();
    option.setAlignment(bf.alignment());
    option.setTextDirection(block.textDirection());
    if (!bf.tabPositions().isEmpty())
        option.setTabs(bf.tabPositions());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(doc.useDesignMetrics());
    const QString text = block.text();
    const QList<QTextLayout::FormatRange> formats = block.textFormats();
    const int n = int(text.size());
    std::vector<int> cuts;
    int pos = 0, window = kWindow, lines = 0;
    while (pos < n && !(stop && stop->load(std::memory_order_relaxed))) {
        const int end = qMin(n, pos + window);
        if (end == n)
            break;
        QTextLayout tl(text.mid(pos, end - pos), doc.defaultFont(), device);
        tl.setTextOption(option);
        tl.setFormats(TParagraphLines::formatsIn(formats, pos, end));
        tl.beginLayout();
        for (;;) {
            QTextLine line = tl.createLine();
            if (!line.isValid())
                break;
            const double indent = pos == 0 && line.lineNumber() == 0 ? bf.textIndent() * scale : 0;
            line.setLineWidth(qMax(1.0, room - indent));
        }
        tl.endLayout();
        const int trusted = tl.lineCount() - 2;
        if (trusted <= 0) {
            window *= 2;
            continue;
        }
        window = kWindow;
        for (int i = 0; i < trusted; ++i, ++lines)
            if (lines == kPieceLines) {
                cuts.push_back(pos + tl.lineAt(i).textStart());
                lines = 0;
            }
        pos += tl.lineAt(trusted).textStart();
    }
    return cuts;
}

} // namespace

namespace pageparagraphs {

std::vector<int> cut(QTextDocument &copy, double width, const QPaintDevice *device, const std::atomic_bool *stop)
{
    // The main text's long paragraphs; those in tables keep their cells' widths.
    std::vector<std::pair<int, std::vector<int>>> plan; // block position, cuts inside it
    for (QTextBlock b = copy.begin(); b.isValid(); b = b.next()) {
        // Justified text stays whole: Qt leaves the last line of a paragraph
        // unjustified, and a cut would show that in mid-paragraph.
        if (b.length() <= kLongParagraph || copy.frameAt(b.position()) != copy.rootFrame() || hasPictures(b)
            || (b.blockFormat().alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignJustify)
            continue;
        std::vector<int> starts = lineStarts(copy, b, width, device, stop);
        if (!starts.empty())
            plan.emplace_back(b.position(), std::move(starts));
    }
    std::vector<int> marks;
    int added = 0;
    QTextCursor cursor(&copy);
    // One edit: a cursor outside an edit analyses its whole paragraph after
    // every move.
    cursor.beginEditBlock();
    for (const auto &[blockStart, starts] : plan) {
        const QTextBlock first = copy.findBlock(blockStart + added);
        const QTextBlockFormat whole = first.blockFormat();
        QTextList *list = first.textList();
        for (size_t i = 0; i < starts.size(); ++i) {
            cursor.setPosition(blockStart + added + starts[i]);
            cursor.insertBlock();
            marks.push_back(cursor.position() - 1);
            ++added;
        }
        // The pieces read as one paragraph.
        QTextBlock piece = first;
        for (size_t i = 0; i <= starts.size() && piece.isValid(); ++i, piece = piece.next()) {
            QTextBlockFormat f = whole;
            const bool head = i == 0, tail = i == starts.size();
            if (!head) {
                f.setTopMargin(0);
                f.setTextIndent(0);
                f.setPageBreakPolicy(f.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
                if (list) {
                    // Only the paragraph's first line carries the label.
                    f.setIndent(f.indent() + list->format().indent());
                    f.setObjectIndex(-1);
                }
            }
            if (!tail) {
                f.setBottomMargin(0);
                f.setPageBreakPolicy(f.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysAfter);
            }
            if (!head || !tail) {
                QTextCursor at(piece);
                at.setBlockFormat(f);
            }
        }
    }
    cursor.endEditBlock();
    return marks;
}

int original(const std::vector<int> &cuts, int position)
{
    return position - int(std::lower_bound(cuts.begin(), cuts.end(), position) - cuts.begin());
}

} // namespace pageparagraphs
