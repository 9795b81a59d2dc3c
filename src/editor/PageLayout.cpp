#include "PageLayout.h"

#include "HiddenText.h"
#include "PageParagraphs.h"
#include "UnderlineMarks.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The layout's paint device: only its resolution matters. Qt scales the
// document's 96-dpi lengths (indents, pictures) to it, so line breaks are
// those of the printer, not of the screen. One set per thread: pages are
// also counted on a worker thread.
QImage *deviceFor(int dpi)
{
    thread_local std::map<int, QImage> devices;
    QImage &img = devices[dpi];
    if (img.isNull()) {
        img = QImage(1, 1, QImage::Format_RGB32);
        const int dpm = int(std::lround(dpi / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
    }
    return &img;
}

// A table's one border stands around each of its cells, as the editor
// draws it; Qt's own layout, which prints, draws collapsed borders between
// cells only from the cells' formats.
void bordersOnCells(QTextFrame *frame)
{
    const QList<QTextFrame *> children = frame->childFrames();
    for (QTextFrame *child : children) {
        bordersOnCells(child);
        auto *table = qobject_cast<QTextTable *>(child);
        if (!table || table->format().border() <= 0)
            continue;
        const QTextTableFormat tf = table->format();
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c)
                    continue;
                QTextTableCellFormat f = cell.format().toTableCellFormat();
                f.setBorder(tf.border());
                f.setBorderStyle(tf.borderStyle());
                f.setBorderBrush(tf.borderBrush().style() != Qt::NoBrush ? tf.borderBrush() : QBrush(Qt::darkGray));
                cell.setFormat(f);
            }
    }
}

} // namespace

std::unique_ptr<QTextDocument> TPageLayout::copyOf(const QTextDocument &document)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    // clone() drops the character format of the first paragraph's mark; an
    // empty first paragraph in a large font would be measured too small.
    QTextCursor(copy.get()).setBlockCharFormat(document.begin().charFormat());
    hiddentext::removeFromCopy(*copy);
    bordersOnCells(copy->rootFrame());
    return copy;
}

TPageLayout::TPageLayout(const QTextDocument &document, QSizeF textRectTwips, int dpi)
    : m_copy(copyOf(document))
{
    layOut(textRectTwips, dpi, nullptr);
}

TPageLayout::TPageLayout(std::unique_ptr<QTextDocument> copy, QSizeF textRectTwips, int dpi,
                         const std::atomic_bool *stop)
    : m_copy(std::move(copy))
{
    layOut(textRectTwips, dpi, stop);
}

void TPageLayout::layOut(QSizeF textRectTwips, int dpi, const std::atomic_bool *stop)
{
    m_copy->setDocumentMargin(0);
    m_textEnd = qMax(0, m_copy->characterCount() - 1);
    // Before anything lays the copy out: long paragraphs in pieces.
    m_cuts = pageparagraphs::cut(*m_copy, textRectTwips.width() / 1440.0 * qMax(1, dpi), deviceFor(qMax(1, dpi)),
                                 stop);
    // Text layout positions are fixed-point numbers that end at 2^25 pixels:
    // a document too long for that at the printer's resolution is laid out
    // again at half of it, and drawn scaled. Page ends stay those printing
    // uses, since printing lays out the same way.
    for (m_dpi = qMax(1, dpi);; m_dpi = m_dpi / 2) {
        m_pageWidth = textRectTwips.width() / 1440.0 * m_dpi;
        m_pageHeight = qMax(1.0, textRectTwips.height() / 1440.0 * m_dpi);
        m_copy->documentLayout()->setPaintDevice(deviceFor(m_dpi));
        m_copy->setPageSize(QSizeF(m_pageWidth, m_pageHeight));
        m_pageStarts.clear();
        m_pageTops.clear();
        if (mapPages(stop) || m_dpi <= 36)
            return;
    }
}

bool TPageLayout::mapPages(const std::atomic_bool *stop)
{
    QAbstractTextDocumentLayout *layout = m_copy->documentLayout();
    // Each line belongs to the page its top lies on; a page starts at the
    // smallest position among its lines (table rows can split a page into
    // more than one range of positions).
    std::map<int, int> starts;
    std::map<int, double> tops; // the highest line of each page
    int lastPage = 0;
    int linesOnLastPage = 0;
    bool lastPageOnlyFinalMark = false;
    const QTextBlock lastBlock = m_copy->lastBlock();
    for (QTextBlock b = m_copy->begin(); b.isValid(); b = b.next()) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            m_stopped = true;
            break;
        }
        const QRectF br = layout->blockBoundingRect(b);
        if (br.bottom() > MaxLayoutHeight || br.top() < 0)
            return false;
        QTextLayout *tl = b.layout();
        if (!tl)
            continue;
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const double top = br.top() + line.y();
            int page = int(std::floor(top / m_pageHeight + 1e-9));
            // A line that Qt left across a page end goes on the next page.
            if (top + line.height() > (page + 1) * m_pageHeight + 0.5 && line.height() <= m_pageHeight)
                ++page;
            const int pos = b.position() + line.textStart();
            auto t = tops.find(page);
            if (t == tops.end())
                tops.emplace(page, top);
            else
                t->second = std::min(t->second, top);
            auto it = starts.find(page);
            if (it == starts.end())
                starts.emplace(page, pos);
            else
                it->second = std::min(it->second, pos);
            if (page > lastPage) {
                lastPage = page;
                linesOnLastPage = 0;
            }
            if (page == lastPage) {
                ++linesOnLastPage;
                lastPageOnlyFinalMark = b == lastBlock && b.length() <= 1 && linesOnLastPage == 1;
            }
        }
    }
    // The final paragraph mark alone never makes a page.
    if (lastPage > 0 && lastPageOnlyFinalMark)
        starts.erase(lastPage);
    for (const auto &[page, start] : starts) {
        m_pageStarts << pageparagraphs::original(m_cuts, start);
        // A line moved here across the page end starts the page.
        m_pageTops << std::min(page * m_pageHeight, tops[page]);
    }
    if (m_pageStarts.isEmpty()) {
        m_pageStarts << 0;
        m_pageTops << 0.0;
    }
    return true;
}


TPageLayout::~TPageLayout() = default;

QList<int> TPageLayout::pageEnds() const
{
    QList<int> ends;
    for (int i = 0; i < m_pageStarts.size(); ++i)
        ends << (i + 1 < m_pageStarts.size() ? m_pageStarts.at(i + 1) : m_textEnd);
    return ends;
}

int TPageLayout::pageOfPosition(int position) const
{
    const auto it = std::upper_bound(m_pageStarts.begin(), m_pageStarts.end(), position);
    return qMax(0, int(it - m_pageStarts.begin()) - 1);
}

namespace {

// The underline kinds Qt draws as a plain line get the rest of their marks
// over the lines of the page between `top` and `bottom`.
void drawUnderlineMarks(const QTextDocument &copy, QPainter *painter, double top, double bottom)
{
    QAbstractTextDocumentLayout *layout = copy.documentLayout();
    const QTextFrame *root = copy.rootFrame();
    // From the paragraph at the page's top; inside a table, from the table's
    // start, since the cells of a row lie side by side.
    const QTextFrame *outer = copy.frameAt(qMax(0, layout->hitTest(QPointF(0, top), Qt::FuzzyHit)));
    while (outer && outer != root && outer->parentFrame() != root)
        outer = outer->parentFrame();
    QTextBlock b = copy.findBlock(outer && outer != root ? outer->firstPosition()
                                                            : qMax(0, layout->hitTest(QPointF(0, top), Qt::FuzzyHit)));
    for (; b.isValid(); b = b.next()) {
        const QRectF r = layout->blockBoundingRect(b);
        if (r.top() > bottom && copy.frameAt(b.position()) == root)
            break;
        if (r.bottom() < top || !b.layout() || !underlinemarks::needed(b))
            continue;
        underlinemarks::draw(painter, b, *b.layout(), r.topLeft());
    }
}

} // namespace

void TPageLayout::drawPage(int page, QPainter *painter) const
{
    if (page < 0 || page >= m_pageTops.size())
        return;
    const double top = m_pageTops.at(page);
    const double bottom = page + 1 < m_pageTops.size() ? m_pageTops.at(page + 1) : top + m_pageHeight;
    const double height = std::min(m_pageHeight, bottom - top);
    painter->save();
    painter->setClipRect(QRectF(0, 0, m_pageWidth, height), Qt::IntersectClip);
    painter->translate(0, -top);
    // Lines of the neighbouring pages are left out, not merely clipped:
    // their text would still be in a PDF, found by search and copied.
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, top + 0.5, m_pageWidth, std::max(0.0, height - 1.0));
    m_copy->documentLayout()->draw(painter, ctx);
    drawUnderlineMarks(*m_copy, painter, top, top + height);
    painter->restore();
}

int TPageLayout::formatRange(int first, int last, QPainter *painter) const
{
    const int page = pageOfPosition(first);
    if (painter)
        drawPage(page, painter);
    if (page + 1 >= m_pageStarts.size())
        return -1;
    const int next = m_pageStarts.at(page + 1);
    if (last >= 0 && last < next)
        return -1;
    return next;
}
