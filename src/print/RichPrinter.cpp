/*
 * Prints a rich text document onto a paged device, records its pages as pictures for a preview,
 * and prints recorded pictures several to a sheet. beginJob prepares the device and painter for
 * both printing paths. drawPage is shared by printing and recording: it calls decorate for the
 * header, footer and borders, then draws one laid-out page scaled to the device. decorate builds
 * the macro values once per page and hands them to drawLine for the header and footer. Errors are
 * kept in m_error for error().
 */
#include "RichPrinter.h"

#include "HeaderLine.h"
#include "PrintMacros.h"
#include "editor/PageLayout.h"
#include "settings/ColorValue.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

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
    // Any Orientation other than 1 prints portrait.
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
    // Normal status texts depend on ShowProgress; the closing empty text is sent whenever a
    // callback is set.
    if (progress && (ShowProgress || text.isEmpty()))
        progress(text, Title, page);
}

void TRichPrinter::drawLine(QPainter &painter, const TPageGeometry &g, const QString &text, const QString &format,
                            int y, const printmacros::Values &values) const
{
    const QFontMetricsF metrics(painter.font());
    const auto width = [&metrics](const QString &s) { return metrics.horizontalAdvance(s); };
    // Integer division of the dpi: 300 dpi gives no inset, 600 gives 6 pixels.
    const double inset = (g.dpiX / 600) * 6;
    for (const headerline::Cell &cell : headerline::cells(text, format, g.twipsX(g.pixelPrintWidth))) {
        // Cells come back in twips; each is converted to pixels to fit and align its text.
        const double c = g.pxX(cell.widthTwips);
        QString part = cell.text;
        if (part.contains(QLatin1String("{$")))
            part = printmacros::expand(part, values);
        // Fitting runs on the expanded text, so a long title or date is measured as printed.
        part = headerline::fit(part, c, width);
        const double x = g.left + headerline::offset(cell.alignment, c, width(part), inset);
        // drawText takes the baseline, so the ascent is added to the line's top.
        painter.drawText(QPointF(x, y + metrics.ascent()), part);
    }
}

void TRichPrinter::decorate(QPainter &painter, const TPageGeometry &g, int pageCounter) const
{
    status(QStringLiteral("Currently Printing"), pageCounter);
    // Built once per page, so header and footer share one page number and one moment even if the
    // clock advances.
    printmacros::Values values;
    values.pageNumber = pageCounter + settings.PageNumberOffset;
    values.pageNumberFormat = settings.PageNumberFormat;
    values.now = clock ? clock() : QDateTime::currentDateTime();
    values.dateFormat = settings.DateFormat;
    values.timeFormat = settings.TimeFormat;
    values.title = Title;
    const auto selectFont = [&painter, &g](const TPrintFontSettings &font) {
        painter.setFont(deviceFont(font, g.dpiY));
        // Font and pen are both set, since drawText uses the pen's color.
        painter.setPen(colorFromTColor(TColor(font.Color)));
    };
    // Everything set here stays inside this save/restore, leaving the caller's painter as it was.
    painter.save();
    const int boY = g.pxY(BorderOffset), boX = g.pxX(BorderOffset);
    // A header needs text, and on the page numbered 1 also FirstPageHeader; the footer follows the
    // same rule with FirstPageFooter.
    if (!settings.Header.isEmpty() && (pageCounter != 1 || settings.FirstPageHeader)) {
        selectFont(settings.HeaderFont);
        // Example: top 600, a border offset of 57 pixels and a 100-pixel font put the header at
        // 386 to 486, one offset above the top border line at 543.
        const int y = g.top - 2 * boY - int(QFontMetricsF(painter.font()).height());
        drawLine(painter, g, settings.Header, settings.HeaderFormat, y, values);
    }
    if (!settings.Footer.isEmpty() && (pageCounter != 1 || settings.FirstPageFooter)) {
        selectFont(settings.FooterFont);
        // The footer starts two offsets below the text, one below the bottom border line.
        drawLine(painter, g, settings.Footer, settings.FooterFormat, g.top + g.pixelPrintHeight + 2 * boY, values);
    }
    // The border lines surround the text area grown by the offset on each side.
    const double l = g.left - boX, r = g.left + g.pixelPrintWidth + boX;
    const double t = g.top - boY, b = g.top + g.pixelPrintHeight + boY;
    QPen pen(Qt::black);
    pen.setCapStyle(Qt::SquareCap);
    // Each line's width follows the resolution across it: 1200 dpi gives 4 pixels; under 600 it is
    // 0, a one-pixel cosmetic pen.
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

void TRichPrinter::drawPage(QPainter &painter, const TPageGeometry &g, const TPageLayout &layout, int index,
                            int number) const
{
    // Decoration is drawn first in unscaled page coordinates; the text then gets its own
    // save/restore.
    decorate(painter, g, number);
    painter.save();
    painter.translate(g.left, g.top);
    // A long document may have been laid out below the device's resolution.
    painter.scale(double(g.dpiX) / layout.dpi(), double(g.dpiY) / layout.dpi());
    // index is the 0-based layout page; number is only what the header and footer show.
    layout.drawPage(index, &painter);
    painter.restore();
}

bool TRichPrinter::beginJob(QPagedPaintDevice &device, QPainter &painter, TPageGeometry &g)
{
    // Cleared first so error() tells only about this job.
    m_error.clear();
    const QPageLayout paper = paperFor(device);
    // The device takes the settings' orientation before its dpi is read.
    device.setPageLayout(paper);
    g = geometry(paper, device.logicalDpiX(), device.logicalDpiY());
    if (!painter.begin(&device)) {
        m_error = QStringLiteral("The printer could not be opened.");
        return false;
    }
    // The offset holds for the whole job; drawPage's save/restore leaves it in place.
    painter.translate(g.offsetX, g.offsetY);
    return true;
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
    int first = 0, last = pageCount - 1;
    if (range.kind == TPrintRange::Pages) {
        // first stays within 0 to pageCount; a toPage below fromPage or past the end shrinks or
        // empties the plan.
        first = qBound(0, range.fromPage - 1, pageCount);
        last = qMin(range.toPage - 1, pageCount - 1);
    }
    QList<PlannedPage> pages;
    for (int k = first; k <= last; ++k) {
        // relative drives both the odd/even choice and the number: pages 2 to 4 with startNumber
        // 10 are numbered 10, 11, 12.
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
    QTextCursor from(const_cast<QTextDocument *>(&document));
    // Positions are clamped into the document, so out-of-range selections shrink.
    from.setPosition(qBound(0, start, document.characterCount() - 1));
    from.setPosition(qBound(0, start + length, document.characterCount() - 1), QTextCursor::KeepAnchor);
    // Inserting the fragment carries the selection's formatting into the new document.
    QTextCursor(part.get()).insertFragment(from.selection());
    return part;
}

} // namespace

int TRichPrinter::PrintDocument(const QTextDocument &document, const TPrintRange &range, QPagedPaintDevice &device)
{
    m_error.clear();
    std::unique_ptr<QTextDocument> part;
    const QTextDocument *source = &document;
    // A Selection range lays out only the selected text, whose first page is the plan's first.
    if (range.kind == TPrintRange::Selection) {
        part = selectionDocument(document, range.selectionStart, range.selectionLength);
        source = part.get();
    }
    // The device's geometry is known before the job begins, so that a range
    // without pages starts no job at all.
    const QPageLayout paper = paperFor(device);
    TPageGeometry g = geometry(paper, device.logicalDpiX(), device.logicalDpiY());
    // The layout uses the text size in twips and the vertical dpi, the same figures beginJob
    // computes again.
    const TPageLayout layout(*source, g.textSizeTwips(), g.dpiY);
    const QList<PlannedPage> pages = plan(range, layout.pageCount());
    if (pages.isEmpty()) {
        m_error = QStringLiteral("There are no pages to print.");
        return 0;
    }
    status(QStringLiteral("Preparing to Print"), 0);
    QPainter painter;
    // beginJob recomputes g from the same paper and has already set m_error on failure; the empty
    // status closes progress.
    if (!beginJob(device, painter, g)) {
        status(QString(), 0);
        return -1;
    }
    bool first = true;
    for (const PlannedPage &page : pages) {
        if (!first)
            device.newPage();
        first = false;
        drawPage(painter, g, layout, page.index, page.number);
    }
    status(QStringLiteral("Finished Printing"), 0);
    // end() is checked separately, since a device can open and still fail to finish.
    const bool ok = painter.end();
    status(QString(), 0);
    if (!ok) {
        m_error = QStringLiteral("The printer could not finish the job.");
        return -1;
    }
    // One sheet per planned page.
    return int(pages.size());
}

QList<QPicture> TRichPrinter::RecordPages(const QTextDocument &document, const TPageGeometry &reference)
{
    // Preview layouts use the printer's geometry, so pages break where the printed ones would.
    const TPageLayout layout(document, reference.textSizeTwips(), reference.dpiY);
    status(QStringLiteral("Preparing to Print Preview"), 0);
    QList<QPicture> pictures;
    for (int i = 0; i < layout.pageCount(); ++i) {
        QPicture picture;
        QPainter painter(&picture);
        // Every laid-out page is recorded, numbered from 1.
        drawPage(painter, reference, layout, i, i + 1);
        painter.end();
        // As large as the printable area, whatever was drawn.
        picture.setBoundingRect(QRect(0, 0, reference.printableWidth, reference.printableHeight));
        pictures << picture;
    }
    status(QStringLiteral("Finished Preparing Preview"), 0);
    status(QString(), 0);
    return pictures;
}

int TRichPrinter::recordedResolution()
{
    // The vertical logical dpi of a fresh QPicture.
    return QPicture().logicalDpiY();
}

int TRichPrinter::PrintRecorded(const QList<QPicture> &pages, const TPageGeometry &recordedOn,
                                const QList<int> &sheets, int compact, QPagedPaintDevice &device)
{
    QPainter painter;
    TPageGeometry g;
    // g is filled by beginJob; on failure m_error is set and nothing is drawn.
    if (!beginJob(device, painter, g))
        return -1;
    const int m = qMax(1, compact);
    // Each cell is the printable area divided by m and rounded: 3000 by 4000 at m = 3 gives 1000
    // by 1333.
    const double cellW = std::round(double(g.printableWidth) / m), cellH = std::round(double(g.printableHeight) / m);
    bool first = true;
    for (int sheet : sheets) {
        if (!first)
            device.newPage();
        first = false;
        for (int r = 0; r < m; ++r) {
            for (int c = 0; c < m; ++c) {
                // Row by row: with m = 3, sheet 0 holds pages 0 to 8, with page 4 in the middle.
                const int index = sheet * m * m + c + m * r;
                if (index < 0 || index >= pages.size())
                    continue;
                painter.save();
                painter.translate(c * cellW, r * cellH);
                // Shrinks the recorded printable area into a cell; the floor of 1 avoids dividing
                // by zero.
                painter.scale(cellW / qMax(1, recordedOn.printableWidth), cellH / qMax(1, recordedOn.printableHeight));
                painter.drawPicture(0, 0, pages.at(index));
                painter.restore();
            }
        }
    }
    // Blank or partly filled sheets still count in the returned number.
    return painter.end() ? int(sheets.size()) : -1;
}
