/*
 * Draws the screenful of sheets that the shared TPreviewLayout describes and lets the user scroll
 * them. relayout sizes the scroll bars from the layout. paintEvent asks sheetRects for one
 * rectangle per grid slot and composeSheet for each slot's picture, which renders m x m recorded
 * pages onto white paper and caches the result. The page list is borrowed through setPages, and
 * setting it empties that cache. A resize is only reported through resized, so the owner must call
 * relayout afterwards.
 */
#include "PreviewSheets.h"

#include "PreviewLayout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

TPreviewSheets::TPreviewSheets(TPreviewLayout &layout, const TPageGeometry &printer, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_layout(layout)
    , m_printer(printer)
{
    setObjectName(QStringLiteral("PreviewSheets"));
    setBackgroundRole(QPalette::Dark);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // The Dark role is set to mid grey so the area around the sheets stands apart from the white
    // paper.
    QPalette grey = viewport()->palette();
    grey.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    viewport()->setPalette(grey);
    viewport()->setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void TPreviewSheets::setPages(const QList<QPicture> *pages)
{
    m_pages = pages;
    // Cached pixmaps are keyed only by first page, size and compact value, so without this a new
    // page list would still show the old sheets.
    m_cache.clear();
    viewport()->update();
}

void TPreviewSheets::setShowPrintableArea(bool on)
{
    m_outline = on;
    viewport()->update();
}

void TPreviewSheets::relayout()
{
    const QSize client = viewport()->size();
    const QSize range = m_layout.scrollRange(client);
    // The range is how far the content exceeds the client; when everything fits, the maximum is 0
    // and the bar cannot move.
    horizontalScrollBar()->setRange(0, qMax(0, range.width() - client.width()));
    horizontalScrollBar()->setPageStep(client.width());
    // A single step, as used by the arrow keys, moves a twentieth of the view, and at least one
    // pixel.
    horizontalScrollBar()->setSingleStep(qMax(1, client.width() / 20));
    verticalScrollBar()->setRange(0, qMax(0, range.height() - client.height()));
    verticalScrollBar()->setPageStep(client.height());
    verticalScrollBar()->setSingleStep(qMax(1, client.height() / 20));
    viewport()->update();
}

QList<QRect> TPreviewSheets::sheetRects() const
{
    QList<QRect> rects;
    const QSize client = viewport()->size();
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // Row-major order: slot k is row k / columns, column k % columns, and paintEvent relies on
    // that order to pick each slot's pages.
    for (int j = 0; j < m_layout.rows; ++j)
        for (int i = 0; i < m_layout.columns; ++i)
            rects << m_layout.pictureRect(i, j, client, scroll);
    return rects;
}

QPixmap TPreviewSheets::composeSheet(int firstPage, QSize size) const
{
    const int m = qMax(1, m_layout.compact);
    // For example, first page 8, a 400x566 sheet and compact 2 give the key "8/400x566/2".
    const QString key = QStringLiteral("%1/%2x%3/%4").arg(firstPage).arg(size.width()).arg(size.height()).arg(m);
    if (const auto it = m_cache.constFind(key); it != m_cache.constEnd())
        return *it;
    QPixmap sheet(size);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on, coordinates are the printer's paper units mapped onto the pixmap's pixels.
    p.scale(double(size.width()) / qMax(1, m_printer.paperWidth), double(size.height()) / qMax(1, m_printer.paperHeight));
    // The printable area is split into m x m cells: with a printable width of 4800 and m 3, each
    // cell is 1600 wide and each page is drawn at one third of its size.
    const double cellW = std::round(double(m_printer.printableWidth) / m);
    const double cellH = std::round(double(m_printer.printableHeight) / m);
    for (int r = 0; r < m; ++r) {
        for (int c = 0; c < m; ++c) {
            const int page = firstPage + r * m + c;
            // Slots past the last page stay white, and so do all slots when no list is set.
            if (!m_pages || page < 0 || page >= m_pages->size())
                continue;
            p.save();
            p.translate(m_printer.offsetX + c * cellW, m_printer.offsetY + r * cellH);
            // The clip keeps a page that draws beyond its printable area out of its neighbours'
            // cells.
            p.setClipRect(QRectF(0, 0, cellW, cellH));
            p.scale(cellW / qMax(1, m_printer.printableWidth), cellH / qMax(1, m_printer.printableHeight));
            p.drawPicture(0, 0, m_pages->at(page));
            p.restore();
        }
    }
    p.end();
    // The whole cache is emptied once it holds more than 64 sheets, which bounds memory without
    // tracking which sheets are in use.
    if (m_cache.size() > 64)
        m_cache.clear();
    m_cache.insert(key, sheet);
    return sheet;
}

void TPreviewSheets::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const QList<QRect> rects = sheetRects();
    // Slot k shows the sheet whose first page is firstShownPage + k * m * m.
    const int m2 = m_layout.compact * m_layout.compact;
    for (int k = 0; k < rects.size(); ++k) {
        const QRect r = rects.at(k);
        // The four-pixel margin keeps a sheet just outside the view drawn, so its 3-pixel shadow
        // and its frame still appear.
        if (!r.intersects(viewport()->rect().adjusted(-4, -4, 4, 4)))
            continue;
        // The shadow goes first, then the frame, then the pixmap on top, so only the offset edge
        // of the shadow shows.
        p.fillRect(r.translated(3, 3), Qt::black);                       // shadow
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(-1, -1, 0, 0));                            // frame
        p.drawPixmap(r.topLeft(), composeSheet(m_layout.firstShownPage + k * m2, r.size()));
        if (m_outline) {
            QPen dotted(Qt::blue);
            dotted.setStyle(Qt::DotLine);
            p.setPen(dotted);
            p.drawRect(m_layout.printableOutline(r));
        }
    }
}

void TPreviewSheets::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    emit resized();
}

void TPreviewSheets::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragFrom = event->position().toPoint();
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
}

void TPreviewSheets::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPoint now = event->position().toPoint();
    // Each step takes the difference since the last event and subtracts it from the scroll values,
    // so the paper follows the hand.
    const QPoint delta = now - m_dragFrom;
    m_dragFrom = now;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
}

void TPreviewSheets::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
    viewport()->setCursor(Qt::OpenHandCursor);
}

void TPreviewSheets::scrollContentsBy(int, int)
{
    viewport()->update();
}
