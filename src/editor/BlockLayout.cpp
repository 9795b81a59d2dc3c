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
#include <QUrl>

#include <algorithm>
#include <cmath>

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
    return document.rootFrame()->childFrames().isEmpty();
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

void TBlockLayout::layoutBlock(const QTextBlock &block) const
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
    const double avail = width() - 2 * document()->documentMargin();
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
        line.setLineWidth(qMax(1.0, avail - left - right - indent));
        line.setPosition(QPointF(document()->documentMargin() + left + indent, y));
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
    const int n = block.blockNumber();
    if (n >= 0 && size_t(n) < m_heights.size()) {
        const double h = y + bf.bottomMargin();
        if (h != m_heights[n]) {
            m_dirtyFrom = std::min(m_dirtyFrom, size_t(n));
            scheduleSizeCheck();
        }
        m_heights[n] = h;
        m_laidOut[n] = 1;
    }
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
    size_t i = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next(), ++i) {
        b.clearLayout();
        m_heights[i] = estimate(b);
    }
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
    relayoutAll();
    ensureTops();
    Q_EMIT update(QRectF(0, 0, 1e9, 1e9));
    m_lastSize = documentSize();
    Q_EMIT documentSizeChanged(m_lastSize);
}

void TBlockLayout::setPageBreakSpace(double space)
{
    if (space == m_pageBreakSpace)
        return;
    m_pageBreakSpace = space;
    relayoutAll();
    ensureTops();
    Q_EMIT update(QRectF(0, 0, 1e9, 1e9));
    m_lastSize = documentSize();
    Q_EMIT documentSizeChanged(m_lastSize);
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
        relayoutAll();
        ensureTops();
        Q_EMIT update(QRectF(0, 0, 1e9, 1e9));
        m_lastSize = documentSize();
        Q_EMIT documentSizeChanged(m_lastSize);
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
    const QTextBlock end = lastBlock.isValid() ? lastBlock.next() : QTextBlock();
    // A typing-sized change is laid out at once; a large one (a new width, a
    // pasted chapter) gets estimates, and its blocks are laid out as they are
    // painted or asked for.
    const int last = lastBlock.isValid() ? lastBlock.blockNumber() : blocks - 1;
    const bool eager = last - first < 64;
    for (QTextBlock b = firstBlock.isValid() ? firstBlock : doc->begin(); b.isValid() && b != end; b = b.next()) {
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
    ensureLaidOut(block);
    ensureTops();
    const int n = block.blockNumber();
    if (n < 0 || size_t(n) >= m_heights.size())
        return QRectF();
    return QRectF(0, m_tops[n], width(), m_heights[n]);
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
    QTextLayout *tl = b.layout();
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
        const double top = m_tops[num];
        if (top > clip.bottom())
            break;
        QTextLayout *tl = b.layout();
        const QPointF offset(0, top);
        const QTextBlockFormat bf = b.blockFormat();
        if (bf.hasProperty(QTextFormat::BackgroundBrush))
            painter->fillRect(QRectF(0, top, width(), m_heights[num]), bf.background());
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
            painter->drawText(QPointF(qMax(0.0, x), top + line.y() + line.ascent()), label);
        }
        if (context.cursorPosition >= bpos && context.cursorPosition < bpos + blen)
            tl->drawCursor(painter, offset, context.cursorPosition - bpos, 1);
    }
    painter->restore();
}

#include "BlockLayout.moc"
