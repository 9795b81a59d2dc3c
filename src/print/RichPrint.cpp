/*
 * Prints a rich text document page by page onto a paged device, or records its pages as pictures
 * and later prints them several to a sheet. Each job forces the settings' orientation onto the
 * device's page layout with zero margins, computes a page geometry from it, and lays the document
 * out for that text size. For each page, decorate draws the header, footer and borders, with
 * drawLine placing each cell, before the page's text is drawn. Progress goes through the optional
 * callback, and an empty status text closes it. Failures leave a message in m_error and return -1,
 * or 0 when the range holds no pages.
 */
#include "RichPrint.h"

#include "HeaderLine.h"
#include "PrintMacros.h"
#include "editor/PageLayout.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

// Carries the page geometry of one job to decorate and drawLine.
struct TRichPrinter::Job
{
    TPageGeometry g;
    bool preview = false;
};

TRichPrinter::TRichPrinter() = default;
TRichPrinter::~TRichPrinter() = default;

TPageGeometry TRichPrinter::geometry(const QPageLayout &paper, int dpiX, int dpiY) const
{
    return TPageGeometry::compute(paper, dpiX, dpiY, settings.MarginLeft, settings.MarginTop, settings.MarginRight,
                                  settings.MarginBottom);
}

QPageLayout TRichPrinter::paperFor(const QPagedPaintDevice &device) const
{
    QPageLayout layout = device.pageLayout();
    // Orientation 1 is landscape; every other value gives portrait.
    layout.setOrientation(settings.Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The painter's origin is the paper's corner; the engine places
    // everything itself from the margins of the settings.
    layout.setMode(QPageLayout::FullPageMode);
    layout.setMargins(QMarginsF());
    return layout;
}

QFont TRichPrinter::deviceFont(const TPrintFontSettings &f, int dpiY)
{
    QFont font(f.Name);
    // The size in points stays; its height is that of the device's pixels.
    font.setPixelSize(qMax(1, qRound(f.Size * dpiY / 72.0)));
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    font.setStrikeOut(f.StrikeOut);
    return font;
}

void TRichPrinter::status(const QString &text, int page) const
{
    // An empty text reaches the callback even with ShowProgress off, so a listener can close its
    // window when the job ends; without a callback nothing happens.
    if (progress && (ShowProgress || text.isEmpty()))
        progress(text, Title, page);
}

void TRichPrinter::drawLine(QPainter &painter, const Job &job, const QString &text, const QString &format, int y,
                            int pageCounter) const
{
    const TPageGeometry &g = job.g;
    const QFontMetricsF metrics(painter.font());
    const auto width = [&metrics](const QString &s) { return metrics.horizontalAdvance(s); };
    printmacros::Values values;
    // PageNumberOffset shifts the printed number: page counter 1 with offset 4 shows 5.
    values.pageNumber = pageCounter + settings.PageNumberOffset;
    values.pageNumberFormat = settings.PageNumberFormat;
    // A set clock fixes the moment the date and time macros show; otherwise each call of this
    // method reads the current time separately.
    values.now = clock ? clock() : QDateTime::currentDateTime();
    values.dateFormat = settings.DateFormat;
    values.timeFormat = settings.TimeFormat;
    values.title = Title;
    // Integer division: 600 dpi gives an inset of 6 pixels, 1200 gives 12, and anything below 600
    // gives 0.
    const double inset = (g.dpiX / 600) * 6;
    // The cells split the text by its format over the full text width, given in twips; each cell's
    // width comes back in twips and is turned into pixels.
    for (const headerline::Cell &cell : headerline::cells(text, format, g.twipsX(g.pixelPrintWidth))) {
        const double c = g.pxX(cell.widthTwips);
        QString part = cell.text;
        // Macros are expanded only where a cell holds the "{$" marker, and before fitting, so fit
        // measures the expanded text against the cell width.
        if (part.contains(QLatin1String("{$")))
            part = printmacros::expand(part, values);
        part = headerline::fit(part, c, width);
        const double x = g.left + headerline::offset(cell.alignment, c, width(part), inset);
        // y is the top of the line; adding the ascent gives the baseline drawText expects.
        painter.drawText(QPointF(x, y + metrics.ascent()), part);
    }
}

void TRichPrinter::decorate(QPainter &painter, const Job &job, int pageCounter) const
{
    const TPageGeometry &g = job.g;
    status(QStringLiteral("Currently Printing"), pageCounter);
    // Saved so the fonts and pens set here do not carry over into the page's text; restored at the
    // end.
    painter.save();
    const int boY = g.pxY(BorderOffset), boX = g.pxX(BorderOffset);
    // pageCounter is the printed page number, so the FirstPageHeader rule applies to the page
    // numbered 1, not to the first page of a range.
    if (!settings.Header.isEmpty() && (pageCounter != 1 || settings.FirstPageHeader)) {
        painter.setFont(deviceFont(settings.HeaderFont, g.dpiY));
        // Color packs red in the low byte, green in the next and blue in the third.
        painter.setPen(QColor::fromRgb(settings.HeaderFont.Color & 0xff, (settings.HeaderFont.Color >> 8) & 0xff,
                                       (settings.HeaderFont.Color >> 16) & 0xff));
        // The header's bottom lies one border offset above the top border line, which sits at top
        // - boY.
        const int y = g.top - 2 * boY - int(QFontMetricsF(painter.font()).height());
        drawLine(painter, job, settings.Header, settings.HeaderFormat, y, pageCounter);
    }
    if (!settings.Footer.isEmpty() && (pageCounter != 1 || settings.FirstPageFooter)) {
        painter.setFont(deviceFont(settings.FooterFont, g.dpiY));
        painter.setPen(QColor::fromRgb(settings.FooterFont.Color & 0xff, (settings.FooterFont.Color >> 8) & 0xff,
                                       (settings.FooterFont.Color >> 16) & 0xff));
        // The footer's top lies one border offset below the bottom border line.
        drawLine(painter, job, settings.Footer, settings.FooterFormat, g.top + g.pixelPrintHeight + 2 * boY,
                 pageCounter);
    }
    // The border rectangle is the text area grown by the offset on every side, so all four lines
    // meet at its corners.
    const double l = g.left - boX, r = g.left + g.pixelPrintWidth + boX;
    const double t = g.top - boY, b = g.top + g.pixelPrintHeight + boY;
    QPen pen(Qt::black);
    // Square caps extend each line by half its width, closing the corners.
    pen.setCapStyle(Qt::SquareCap);
    // Horizontal lines take their width from the vertical resolution and vertical ones from the
    // horizontal; below 600 dpi the width is 0, which Qt draws as a one-pixel cosmetic pen.
    pen.setWidth((g.dpiY / 600) * 2);
    painter.setPen(pen);
    if (settings.BorderTop)
        painter.drawLine(QPointF(l, t), QPointF(r, t));
    if (settings.BorderBottom)
        painter.drawLine(QPointF(l, b), QPointF(r, b));
    pen.setWidth((g.dpiX / 600) * 2);
    painter.setPen(pen);
    if (settings.BorderLeft)
        painter.drawLine(QPointF(l, t), QPointF(l, b));
    if (settings.BorderRight)
        painter.drawLine(QPointF(r, t), QPointF(r, b));
    painter.restore();
}

namespace {

// The pages a job prints: layout page indices with the numbers they carry.
struct PlannedPage
{
    int index;
    int number;
};

QList<PlannedPage> plan(const TPrintRange &range, int pageCount)
{
    // Without a Pages range every laid-out page is planned; a Selection is planned whole on its
    // own document.
    int first = 0, last = pageCount - 1;
    if (range.kind == TPrintRange::Pages) {
        // Example: pages 3 to 7 of a 5-page layout give first 2 and last 4; a start past the end
        // leaves first above last and an empty plan.
        first = qBound(0, range.fromPage - 1, pageCount);
        last = qMin(range.toPage - 1, pageCount - 1);
    }
    QList<PlannedPage> pages;
    for (int k = first; k <= last; ++k) {
        const int relative = k - first;
        // Skipped pages still count, so every page keeps its own number.
        if ((range.oddEven == 1 && relative % 2 == 1) || (range.oddEven == 2 && relative % 2 == 0))
            continue;
        pages << PlannedPage{k, range.startNumber + relative};
    }
    return pages;
}

// The selection as a document of its own, so its pages start where it does.
std::unique_ptr<QTextDocument> selectionDocument(const QTextDocument &document, int start, int length)
{
    auto part = std::make_unique<QTextDocument>();
    part->setDefaultFont(document.defaultFont());
    part->setDefaultTextOption(document.defaultTextOption());
    // QTextCursor takes a non-const document; this cursor only reads the selection.
    QTextCursor from(const_cast<QTextDocument *>(&document));
    // Both ends are clamped to the document's last position, so a selection running past the end
    // is cut short.
    from.setPosition(qBound(0, start, document.characterCount() - 1));
    from.setPosition(qBound(0, start + length, document.characterCount() - 1), QTextCursor::KeepAnchor);
    QTextCursor(part.get()).insertFragment(from.selection());
    return part;
}

} // namespace

int TRichPrinter::PrintDocument(const QTextDocument &document, const TPrintRange &range, QPagedPaintDevice &device)
{
    m_error.clear();
    // The adjusted layout is set on the device before its dpi is read and before painting begins.
    const QPageLayout paper = paperFor(device);
    device.setPageLayout(paper);
    Job job;
    job.g = geometry(paper, device.logicalDpiX(), device.logicalDpiY());

    std::unique_ptr<QTextDocument> part;
    const QTextDocument *source = &document;
    if (range.kind == TPrintRange::Selection) {
        part = selectionDocument(document, range.selectionStart, range.selectionLength);
        source = part.get();
    }
    // Layout and plan happen before the painter opens the device, so an empty range opens nothing.
    const TPageLayout layout(*source, job.g.textSizeTwips(), job.g.dpiY);
    const QList<PlannedPage> pages = plan(range, layout.pageCount());
    // An empty plan returns 0, not -1.
    if (pages.isEmpty()) {
        m_error = QStringLiteral("There are no pages to print.");
        return 0;
    }
    status(QStringLiteral("Preparing to Print"), 0);
    QPainter painter;
    if (!painter.begin(&device)) {
        m_error = QStringLiteral("The printer could not be opened.");
        // The empty status closes the progress display on this early exit too.
        status(QString(), 0);
        return -1;
    }
    // Moves the origin by the geometry's offsets for the whole job; all later placement is
    // relative to it.
    painter.translate(job.g.offsetX, job.g.offsetY);
    bool first = true;
    for (const PlannedPage &page : pages) {
        // Beginning the painter provides the first page, so newPage is called only between pages.
        if (!first)
            device.newPage();
        first = false;
        decorate(painter, job, page.number);
        painter.save();
        painter.translate(job.g.left, job.g.top);
        // Maps the layout's resolution to the device's: a layout at 300 dpi printed at 600 is
        // scaled by 2.
        painter.scale(double(job.g.dpiX) / layout.dpi(), double(job.g.dpiY) / layout.dpi());
        layout.drawPage(page.index, &painter);
        painter.restore();
    }
    status(QStringLiteral("Finished Printing"), 0);
    // end() flushes the job; its failure is reported apart from a failed begin.
    const bool ok = painter.end();
    status(QString(), 0);
    if (!ok) {
        m_error = QStringLiteral("The printer could not finish the job.");
        return -1;
    }
    return int(pages.size());
}

QList<QPicture> TRichPrinter::RecordPages(const QTextDocument &document, const TPageGeometry &reference)
{
    Job job;
    job.g = reference;
    job.preview = true;
    const TPageLayout layout(document, job.g.textSizeTwips(), job.g.dpiY);
    status(QStringLiteral("Preparing to Print Preview"), 0);
    QList<QPicture> pictures;
    for (int i = 0; i < layout.pageCount(); ++i) {
        QPicture picture;
        // Painting onto a QPicture updates its bounding rect, so it is set again after painting to
        // keep every page the printable area's size.
        picture.setBoundingRect(QRect(0, 0, job.g.printableWidth, job.g.printableHeight));
        QPainter painter(&picture);
        // Preview pages are numbered from 1 and include every page of the layout.
        decorate(painter, job, i + 1);
        painter.translate(job.g.left, job.g.top);
        painter.scale(double(job.g.dpiX) / layout.dpi(), double(job.g.dpiY) / layout.dpi());
        layout.drawPage(i, &painter);
        painter.end();
        picture.setBoundingRect(QRect(0, 0, job.g.printableWidth, job.g.printableHeight));
        pictures << picture;
    }
    status(QStringLiteral("Finished Preparing Preview"), 0);
    status(QString(), 0);
    return pictures;
}

int TRichPrinter::recordedResolution()
{
    // The vertical logical dpi of a fresh QPicture, the resolution recorded pages carry.
    return QPicture().logicalDpiY();
}

int TRichPrinter::PrintRecorded(const QList<QPicture> &pages, const TPageGeometry &recordedOn,
                                const QList<int> &sheets, int compact, QPagedPaintDevice &device)
{
    m_error.clear();
    const QPageLayout paper = paperFor(device);
    device.setPageLayout(paper);
    const TPageGeometry g = geometry(paper, device.logicalDpiX(), device.logicalDpiY());
    // Compact mode m puts m x m pages on a sheet; 0 or negative counts as 1.
    const int m = qMax(1, compact);
    // Cells are rounded to whole pixels: a 4800-pixel printable width at m = 2 gives cells 2400
    // wide.
    const double cellW = std::round(double(g.printableWidth) / m), cellH = std::round(double(g.printableHeight) / m);
    QPainter painter;
    if (!painter.begin(&device)) {
        m_error = QStringLiteral("The printer could not be opened.");
        return -1;
    }
    painter.translate(g.offsetX, g.offsetY);
    bool first = true;
    for (int sheet : sheets) {
        if (!first)
            device.newPage();
        first = false;
        for (int r = 0; r < m; ++r) {
            for (int c = 0; c < m; ++c) {
                // Pages fill a sheet row by row: with m = 2, sheet 1 holds pages 4 and 5 in its
                // top row and 6 and 7 below.
                const int index = sheet * m * m + c + m * r;
                // Cells past the last page, or from a negative sheet number, stay blank.
                if (index < 0 || index >= pages.size())
                    continue;
                painter.save();
                painter.translate(c * cellW, r * cellH);
                // Scales the recorded printable area onto one cell; the floor of 1 guards a
                // zero-sized reference.
                painter.scale(cellW / qMax(1, recordedOn.printableWidth), cellH / qMax(1, recordedOn.printableHeight));
                painter.drawPicture(0, 0, pages.at(index));
                painter.restore();
            }
        }
    }
    // The count is of sheets asked for, including any left blank.
    return painter.end() ? int(sheets.size()) : -1;
}
