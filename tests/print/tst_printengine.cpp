/*
 * Qt Test suite for the print engine, in two halves. The first half checks pure helpers directly:
 * page-number text, macro expansion, header cell parsing and fitting, cell offsets, page geometry
 * and dialog units. The second half prints whole documents to PDF files in a temporary directory
 * and reads them back through the pdftext helpers for page counts, text per page, word boxes and
 * page size. Every printing test starts from engineWithHeader, and the expected texts assume
 * pagesOf gives page n the body "Body n". printToPdf's result is compared with the number of
 * sheets the PDF ends up with.
 */
#include "PrintFixtures.h"
#include "print/HeaderLine.h"
#include "print/PageGeometry.h"
#include "print/PreviewLayout.h"
#include "print/PrintMacros.h"
#include "print/PrintPaper.h"
#include "print/RichPrinter.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

using printfixture::pagesOf;
using printfixture::printToPdf;

// Builds an engine whose output does not depend on when or how it runs: progress reporting off, a
// single left cell for the header, and a frozen clock. The footer is left as the engine's default.
TRichPrinter engineWithHeader(const QString &header)
{
    TRichPrinter engine;
    engine.ShowProgress = false;
    engine.settings.Header = header;
    engine.settings.HeaderFormat = QStringLiteral("<");
    // A fixed moment, so the date and time macros expand to the same text on every run.
    engine.clock = [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); };
    return engine;
}

} // namespace

class TestPrintEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pageNumbers_data();
    void pageNumbers();
    void macros();
    void headerCells_data();
    void headerCells();
    void fitCutsToTheLongestLeadingPart();
    void cellOffsetsKeepTheInset();
    void geometryTakesTheUnprintableStripsOff();
    void dialogUnits();

    void onePageDocumentPrintsOnePage();
    void oddAndEvenPagesKeepTheirNumbers_data();
    void oddAndEvenPagesKeepTheirNumbers();
    void numberingForms_data();
    void numberingForms();
    void firstPageHeaderOnlyOnPageOne();
    void pageRangePrintsExactlyThosePages();
    void selectionPrintsFromItsOwnFirstPage();
    void headerTextsSitInTheirCells();
    void unopenableDeviceIsAnError();
    void landscapeTurnsThePaper();
    void progressStatuses();
    void recordedSheetsPrintCompactInReverse();

private:
    // Holds every PDF for the lifetime of the test object; tests reuse file names such as
    // range.pdf and overwrite them.
    QTemporaryDir m_dir;
};

void TestPrintEngine::pageNumbers_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected");
    using namespace printmacros;
    // Letter forms repeat one letter: n = 27 gives (27 - 1) % 26 = 0, so 'a', written (27 - 1) /
    // 26 + 1 = 2 times. In the same way 28 gives "BB" and 53 gives "aaa".
    QTest::newRow("arabic") << 10 << int(ArabicNumbers) << "10";
    QTest::newRow("a") << 1 << int(LowercaseLetters) << "a";
    QTest::newRow("z") << 26 << int(LowercaseLetters) << "z";
    QTest::newRow("aa") << 27 << int(LowercaseLetters) << "aa";
    QTest::newRow("BB") << 28 << int(UppercaseLetters) << "BB";
    QTest::newRow("aaa") << 53 << int(LowercaseLetters) << "aaa";
    QTest::newRow("iv") << 4 << int(LowercaseRoman) << "iv";
    QTest::newRow("MCMXCIX") << 1999 << int(UppercaseRoman) << "MCMXCIX";
    // Roman numerals run up to 5000 as plain repeated M's. Past that, or at zero, the text is five
    // question marks.
    QTest::newRow("MMMMM") << 5000 << int(UppercaseRoman) << "MMMMM";
    QTest::newRow("5001") << 5001 << int(UppercaseRoman) << "?????";
    QTest::newRow("0 roman") << 0 << int(LowercaseRoman) << "?????";
}

void TestPrintEngine::pageNumbers()
{
    QFETCH(int, n);
    QFETCH(int, format);
    QFETCH(QString, expected);
    QCOMPARE(printmacros::pageNumberText(n, format), expected);
}

void TestPrintEngine::macros()
{
    printmacros::Values v;
    v.pageNumber = 3;
    v.now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    v.dateFormat = QStringLiteral("yyyy-mm-dd");
    v.title = QStringLiteral("notes.rtf");
    // Every {$PAGE} is replaced, not only the first. The expected text also shows that "mm" in the
    // date format yields the month, not the minutes as in Qt's own format strings.
    QCOMPARE(printmacros::expand(QStringLiteral("{$PAGE}/{$PAGE} {$DATE} {$TITLE}"), v),
             QStringLiteral("3/3 2026-03-04 notes.rtf"));
    // A title that holds the macro itself leaves it as it is.
    v.title = QStringLiteral("a {$TITLE} b");
    QCOMPARE(printmacros::expand(QStringLiteral("[{$TITLE}]"), v), QStringLiteral("[{$TITLE}]"));
    // The page is replaced before the title, so a title may show "{$PAGE}".
    v.title = QStringLiteral("{$PAGE}");
    QCOMPARE(printmacros::expand(QStringLiteral("{$TITLE} {$PAGE}"), v), QStringLiteral("{$PAGE} 3"));
    // Only checks that the time macro leaves no unexpanded macro behind, so the test does not
    // depend on the exact time format.
    QVERIFY(!printmacros::expand(QStringLiteral("{$TIME}"), v).contains(QLatin1String("{$")));
}

void TestPrintEngine::headerCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected"); // alignment letter, width, text per cell
    // The format decides how many cells there are. Here a third cell exists with no text, and a
    // cell without a width takes the 9000 passed to cells().
    QTest::newRow("three cells, two parts") << "a|b" << "<|^|>" << "L9000a C9000b R9000";
    // An empty format still yields one left cell, and it holds only the first part of the text.
    QTest::newRow("empty format") << "a|b" << "" << "L9000a";
    QTest::newRow("centred alone") << "x|y" << "^" << "C9000x";
    // Widths may carry a fraction. An unknown alignment letter falls back to left, and an
    // unreadable width to the default.
    QTest::newRow("widths") << "x|y" << ">720|^1440.5" << "R720x C1440.5y";
    QTest::newRow("other letter is left") << "x" << "?100" << "L100x";
    QTest::newRow("unreadable width") << "x" << "<abc" << "L9000x";
    QTest::newRow("empty text") << "" << "<|>" << "L9000 R9000";
}

void TestPrintEngine::headerCells()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QStringList got;
    for (const headerline::Cell &c : headerline::cells(text, format, 9000)) {
        // Turns each cell into one token such as "L9000a", so a whole row compares as a single
        // string.
        const char a = c.alignment == headerline::Right ? 'R' : c.alignment == headerline::Centred ? 'C' : 'L';
        got << QLatin1Char(a) + QString::number(c.widthTwips) + c.text;
    }
    QCOMPARE(got.join(QLatin1Char(' ')), expected);
}

void TestPrintEngine::fitCutsToTheLongestLeadingPart()
{
    int calls = 0;
    // Counts how often fit measures. Each character is 10 wide, so a width limit of w allows
    // floor(w / 10) characters.
    const auto width = [&calls](const QString &s) {
        ++calls;
        return 10.0 * s.size();
    };
    // A limit of 45 keeps 4 characters (40 fits, 50 does not). A limit of 50 keeps 5, so a width
    // equal to the limit still fits, and a limit of 5 leaves an empty string.
    QCOMPARE(headerline::fit(QStringLiteral("abcdefghij"), 45, width), QStringLiteral("abcd"));
    QCOMPARE(headerline::fit(QStringLiteral("abcdefghij"), 100, width), QStringLiteral("abcdefghij"));
    QCOMPARE(headerline::fit(QStringLiteral("abcdefghij"), 50, width), QStringLiteral("abcde"));
    QCOMPARE(headerline::fit(QStringLiteral("abcdefghij"), 5, width), QString());
    calls = 0;
    const QString longText(10000, QLatin1Char('x'));
    // For 10000 characters and a limit of 12345, 1234 characters fit. The call bound of 40 allows
    // a halving search, which needs about 14 probes for this length.
    QCOMPARE(headerline::fit(longText, 12345, width).size(), 1234);
    QVERIFY2(calls < 40, "the fit measures a logarithmic number of times");
}

void TestPrintEngine::cellOffsetsKeepTheInset()
{
    using namespace headerline;
    // Arguments are alignment, cell width, text width and inset. Right gives 1000 - 100 - 12 =
    // 888, and centred gives (1000 - 100) / 2 = 450 with no inset.
    QCOMPARE(offset(Left, 1000, 100, 12), 12.0);
    QCOMPARE(offset(Right, 1000, 100, 12), 888.0);
    QCOMPARE(offset(Centred, 1000, 100, 12), 450.0);
    // No room for the inset: flush with the edges.
    QCOMPARE(offset(Left, 1000, 995, 12), 0.0);
    QCOMPARE(offset(Right, 1000, 995, 12), 5.0);
}

void TestPrintEngine::geometryTakesTheUnprintableStripsOff()
{
    QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(), QPageLayout::Inch,
                       QMarginsF(0.25, 0.5, 0.25, 0.5));
    // Letter paper (8.5 by 11 inches) at 600 dpi is 5100 by 6600 pixels. The unprintable strips of
    // 0.25 and 0.5 inch give offsets of 150 and 300 pixels and a printable area of 4800 by 6000.
    const TPageGeometry g = TPageGeometry::compute(letter, 600, 600, 1440, 1440, 1440, 2160);
    QCOMPARE(g.paperWidth, 5100);
    QCOMPARE(g.paperHeight, 6600);
    QCOMPARE(g.offsetX, 150);
    QCOMPARE(g.offsetY, 300);
    QCOMPARE(g.printableWidth, 4800);
    QCOMPARE(g.printableHeight, 6000);
    // A one-inch (1440 twip) margin is 600 pixels from the paper edge. Measured from the printable
    // origin it is 600 - 150 = 450 across and 600 - 300 = 300 down.
    QCOMPARE(g.left, 450);
    QCOMPARE(g.top, 300);
    QCOMPARE(g.pixelPrintWidth, 5100 - 1200);
    // The 2160-twip margin is 1.5 inches, or 900 pixels, so the text height is 6600 - 600 - 900 =
    // 5100.
    QCOMPARE(g.pixelPrintHeight, 6600 - 600 - 900);
    // At 600 dpi one pixel is 1440 / 600 = 2.4 twips, so the 3900 by 5100 pixel text area converts
    // by that factor.
    QCOMPARE(g.textSizeTwips(), QSizeF(3900 * 2.4, 5100 * 2.4));
    letter.setOrientation(QPageLayout::Landscape);
    const TPageGeometry l = TPageGeometry::compute(letter, 600, 600, 1440, 1440, 1440, 1440);
    // Turning the layout to landscape swaps the paper's pixel width and height.
    QCOMPARE(l.paperWidth, 6600);
    QCOMPARE(l.paperHeight, 5100);
}

void TestPrintEngine::dialogUnits()
{
    // 1440 twips is one inch, which the dialog shows as 1000 in inches and 2540 in millimetres.
    // Those match thousandths of an inch and hundredths of a millimetre.
    QCOMPARE(pageunits::toDialog(1440, pageunits::Inches), 1000);
    QCOMPARE(pageunits::toDialog(1440, pageunits::Millimeters), 2540);
    QCOMPARE(pageunits::fromDialog(2540, pageunits::Millimeters), 1440.0);
    QCOMPARE(pageunits::fromDialog(1000, pageunits::Inches), 1440.0);
    // A margin that does not fall on a dialog unit moves by less than one.
    QVERIFY(qAbs(pageunits::fromDialog(pageunits::toDialog(1000, 0), 0) - 1000) < 0.6);
}

void TestPrintEngine::onePageDocumentPrintsOnePage()
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("Only one page.\n"));
    TRichPrinter engine = engineWithHeader({});
    const QString pdf = m_dir.filePath(QStringLiteral("one.pdf"));
    QCOMPARE(printToPdf(engine, doc, {}, pdf), 1);
    QCOMPARE(pdftext::pages(pdf), 1);
    QCOMPARE(pdftext::page(pdf, 1), QStringLiteral("Only one page."));

    // A document with no text still prints one page, and the count says so.
    QTextDocument empty;
    QCOMPARE(printToPdf(engine, empty, {}, pdf), 1);
    QCOMPARE(pdftext::pages(pdf), 1);
}

void TestPrintEngine::oddAndEvenPagesKeepTheirNumbers_data()
{
    QTest::addColumn<int>("oddEven");
    QTest::addColumn<QStringList>("sheets");
    // oddEven 0 prints every page, 1 the odd pages and 2 the even ones. Each printed sheet keeps
    // its page's own number in the header, not its position in the output.
    QTest::newRow("all") << 0 << QStringList{"1", "2", "3", "4", "5"};
    QTest::newRow("odd") << 1 << QStringList{"1", "3", "5"};
    QTest::newRow("even") << 2 << QStringList{"2", "4"};
}

void TestPrintEngine::oddAndEvenPagesKeepTheirNumbers()
{
    QFETCH(int, oddEven);
    QFETCH(QStringList, sheets);
    QTextDocument doc;
    pagesOf(doc, 5);
    TRichPrinter engine = engineWithHeader(QStringLiteral("No. {$PAGE}"));
    TPrintRange range;
    range.oddEven = oddEven;
    const QString pdf = m_dir.filePath(QStringLiteral("oddeven.pdf"));
    QCOMPARE(printToPdf(engine, doc, range, pdf), sheets.size());
    QCOMPARE(pdftext::pages(pdf), sheets.size());
    for (int i = 0; i < sheets.size(); ++i)
        QCOMPARE(pdftext::page(pdf, i + 1), QStringLiteral("No. %1 Body %1").arg(sheets.at(i)));

    // A single page has no even page: nothing is printed at all.
    QTextDocument single;
    pagesOf(single, 1);
    range.oddEven = 2;
    // When the filter leaves no page, the result is 0 sheets and the engine reports an error text.
    QCOMPARE(printToPdf(engine, single, range, m_dir.filePath(QStringLiteral("none.pdf"))), 0);
    QVERIFY(!engine.error().isEmpty());
}

void TestPrintEngine::numberingForms_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("first");
    // The offset is added to page 1 before formatting. So 9 gives "10", 27 gives 28 as "BB", 1998
    // gives "MCMXCIX", and 5000 gives 5001, past the Roman range.
    QTest::newRow("offset 9") << 9 << int(printmacros::ArabicNumbers) << "10";
    QTest::newRow("letters 28") << 27 << int(printmacros::UppercaseLetters) << "BB";
    QTest::newRow("roman 1999") << 1998 << int(printmacros::UppercaseRoman) << "MCMXCIX";
    QTest::newRow("roman 5001") << 5000 << int(printmacros::UppercaseRoman) << "?????";
}

void TestPrintEngine::numberingForms()
{
    QFETCH(int, offset);
    QFETCH(int, format);
    QFETCH(QString, first);
    QTextDocument doc;
    pagesOf(doc, 1);
    TRichPrinter engine = engineWithHeader(QStringLiteral("P{$PAGE}"));
    engine.settings.PageNumberOffset = offset;
    engine.settings.PageNumberFormat = format;
    const QString pdf = m_dir.filePath(QStringLiteral("forms.pdf"));
    QCOMPARE(printToPdf(engine, doc, {}, pdf), 1);
    QCOMPARE(pdftext::page(pdf, 1), QStringLiteral("P%1 Body 1").arg(first));
}

void TestPrintEngine::firstPageHeaderOnlyOnPageOne()
{
    QTextDocument doc;
    pagesOf(doc, 3);
    TRichPrinter engine = engineWithHeader(QStringLiteral("Head {$PAGE}"));
    // Turning FirstPageHeader off drops the header on page 1 only. The centred footer still shows
    // on every page, with the engine's Title filling {$TITLE}.
    engine.settings.FirstPageHeader = false;
    engine.settings.Footer = QStringLiteral("Title: {$TITLE}");
    engine.settings.FooterFormat = QStringLiteral("^");
    engine.Title = QStringLiteral("report.rtf");
    const QString pdf = m_dir.filePath(QStringLiteral("first.pdf"));
    QCOMPARE(printToPdf(engine, doc, {}, pdf), 3);
    QCOMPARE(pdftext::page(pdf, 1), QStringLiteral("Body 1 Title: report.rtf"));
    QCOMPARE(pdftext::page(pdf, 2), QStringLiteral("Head 2 Body 2 Title: report.rtf"));

    // Pages 2 to 3, numbered from 2 as the print dialog does, keep both headers.
    TPrintRange range;
    range.kind = TPrintRange::Pages;
    range.fromPage = 2;
    range.toPage = 3;
    // The first printed sheet here is page 2, not page 1, so the header is not dropped on it.
    range.startNumber = 2;
    QCOMPARE(printToPdf(engine, doc, range, pdf), 2);
    QCOMPARE(pdftext::page(pdf, 1), QStringLiteral("Head 2 Body 2 Title: report.rtf"));
    QCOMPARE(pdftext::page(pdf, 2), QStringLiteral("Head 3 Body 3 Title: report.rtf"));
}

void TestPrintEngine::pageRangePrintsExactlyThosePages()
{
    QTextDocument doc;
    pagesOf(doc, 6);
    TRichPrinter engine = engineWithHeader({});
    TPrintRange range;
    range.kind = TPrintRange::Pages;
    const QString pdf = m_dir.filePath(QStringLiteral("range.pdf"));
    // The last case asks for pages 5 to 9 of a 6-page document. The range is cut at the end, so
    // qMin(9, 6) - 5 + 1 = 2 sheets.
    const QList<std::pair<int, int>> cases = {{2, 3}, {1, 1}, {6, 6}, {5, 9}};
    for (const auto &[from, to] : cases) {
        range.fromPage = from;
        range.toPage = to;
        const int expected = qMin(to, 6) - from + 1;
        QCOMPARE(printToPdf(engine, doc, range, pdf), expected);
        QCOMPARE(pdftext::pages(pdf), expected);
        QCOMPARE(pdftext::page(pdf, 1), QStringLiteral("Body %1").arg(from));
    }
}

void TestPrintEngine::selectionPrintsFromItsOwnFirstPage()
{
    QTextDocument doc;
    pagesOf(doc, 4);
    TRichPrinter engine = engineWithHeader(QStringLiteral("S{$PAGE}"));
    const QString text = doc.toPlainText();
    TPrintRange range;
    range.kind = TPrintRange::Selection;
    // The selection starts in the middle of the word on page 2. Its length stops one character
    // short of "Body 4", leaving out the break before it, so only pages 2 and 3 are covered.
    range.selectionStart = int(text.indexOf(QLatin1String("dy 2")));
    range.selectionLength = int(text.indexOf(QLatin1String("Body 4"))) - range.selectionStart - 1;
    const QString pdf = m_dir.filePath(QStringLiteral("selection.pdf"));
    QCOMPARE(printToPdf(engine, doc, range, pdf), 2);
    // A selection prints as its own document, so its sheets are numbered from 1 however deep in
    // the document it starts.
    QCOMPARE(pdftext::page(pdf, 1), QStringLiteral("S1 dy 2"));
    QCOMPARE(pdftext::page(pdf, 2), QStringLiteral("S2 Body 3"));
}

void TestPrintEngine::headerTextsSitInTheirCells()
{
    QTextDocument doc;
    pagesOf(doc, 1);
    TRichPrinter engine = engineWithHeader(QStringLiteral("Left|Mid|Right"));
    engine.settings.HeaderFormat = QStringLiteral("<|^|>");
    const QString pdf = m_dir.filePath(QStringLiteral("cells.pdf"));
    QCOMPARE(printToPdf(engine, doc, {}, pdf), 1);
    // Word boxes in points: left edge of the text area is one inch (72 pt) in,
    // pushed right by the inset of 12 pixels at 1200 dpi (0.72 pt).
    const QRectF left = pdftext::wordBox(pdf, QStringLiteral("Left"));
    const QRectF middle = pdftext::wordBox(pdf, QStringLiteral("Mid"));
    const QRectF right = pdftext::wordBox(pdf, QStringLiteral("Right"));
    QVERIFY(!left.isNull() && !middle.isNull() && !right.isNull());
    const double paperWidth = printpaper::defaultLayout().fullRectPoints().width();
    QVERIFY(qAbs(left.left() - 72.72) < 0.5);
    // The right cell mirrors the left inset from the right edge, and the middle word is centred on
    // the paper. Each is checked within half a point.
    QVERIFY(qAbs(right.right() - (paperWidth - 72.72)) < 0.5);
    const double mid = middle.center().x();
    QVERIFY(qAbs(mid - paperWidth / 2) < 0.5);
}

void TestPrintEngine::unopenableDeviceIsAnError()
{
    QTextDocument doc;
    pagesOf(doc, 1);
    TRichPrinter engine = engineWithHeader({});
    // The folder does not exist, so the writer cannot open its file.
    QPdfWriter writer(m_dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
    // A device that cannot be opened gives -1, which is distinct from 0 sheets, and leaves an
    // error text.
    QCOMPARE(engine.PrintDocument(doc, {}, writer), -1);
    QVERIFY(!engine.error().isEmpty());
}

void TestPrintEngine::landscapeTurnsThePaper()
{
    QTextDocument doc;
    pagesOf(doc, 1);
    TRichPrinter engine = engineWithHeader({});
    // Orientation 1 prints landscape. The check reads the page size from the pdfinfo tool's output
    // and expects width greater than height.
    engine.settings.Orientation = 1;
    const QString pdf = m_dir.filePath(QStringLiteral("landscape.pdf"));
    QCOMPARE(printToPdf(engine, doc, {}, pdf), 1);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)"))
                                          .match(pdftext::run(QStringLiteral("pdfinfo"), {pdf}));
    QVERIFY(m.hasMatch());
    QVERIFY(m.captured(1).toDouble() > m.captured(2).toDouble());
    // The text area follows: one inch from the left of the wide side.
    const QRectF body = pdftext::wordBox(pdf, QStringLiteral("Body"));
    QVERIFY(!body.isNull());
    QVERIFY(qAbs(body.left() - 72) < 1);
}

void TestPrintEngine::progressStatuses()
{
    QTextDocument doc;
    pagesOf(doc, 2);
    TRichPrinter engine = engineWithHeader({});
    engine.ShowProgress = true;
    engine.Title = QStringLiteral("t.rtf");
    QStringList seen;
    engine.progress = [&seen](const QString &status, const QString &title, int page) {
        seen << QStringLiteral("%1/%2/%3").arg(status, title).arg(page);
    };
    printToPdf(engine, doc, {}, m_dir.filePath(QStringLiteral("progress.pdf")));
    // With progress on, the statuses come in this order: a preparing call with page 0, one call
    // per printed page, a finished call, then a closing call with an empty status.
    QCOMPARE(seen, (QStringList{"Preparing to Print/t.rtf/0", "Currently Printing/t.rtf/1",
                                "Currently Printing/t.rtf/2", "Finished Printing/t.rtf/0", "/t.rtf/0"}));
    seen.clear();
    QPageLayout paper = printpaper::defaultLayout();
    // Recording pages for the preview reports its own preparing and finished statuses, and it ends
    // with the same empty closing call.
    engine.RecordPages(doc, engine.geometry(paper, 1200, 1200));
    QCOMPARE(seen.first(), QStringLiteral("Preparing to Print Preview/t.rtf/0"));
    QCOMPARE(seen.at(seen.size() - 2), QStringLiteral("Finished Preparing Preview/t.rtf/0"));
    QCOMPARE(seen.last(), QStringLiteral("/t.rtf/0"));
    // Without the progress window only the closing call comes.
    engine.ShowProgress = false;
    seen.clear();
    printToPdf(engine, doc, {}, m_dir.filePath(QStringLiteral("progress.pdf")));
    // With progress off, the closing call still comes, so a listener can always clean up.
    QCOMPARE(seen, QStringList{"/t.rtf/0"});
}

void TestPrintEngine::recordedSheetsPrintCompactInReverse()
{
    QTextDocument doc;
    pagesOf(doc, 12);
    TRichPrinter engine = engineWithHeader({});
    QPageLayout paper = printpaper::defaultLayout();
    paper.setMode(QPageLayout::FullPageMode);
    const TPageGeometry g = engine.geometry(paper, 1200, 1200);
    // Recording yields one picture per document page, which PrintRecorded later lays out several
    // to a sheet.
    const QList<QPicture> pages = engine.RecordPages(doc, g);
    QCOMPARE(pages.size(), 12);
    // Sheets 1 to 3 of a 2 x 2 preview, in reverse order.
    const QList<int> sheets = TPreviewLayout::sheetsToPrint(1, 3, 0, true);
    QCOMPARE(sheets, (QList<int>{2, 1, 0}));
    const QString pdf = m_dir.filePath(QStringLiteral("compact.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(TRichPrinter::recordedResolution());
        writer.setPageLayout(printpaper::defaultLayout());
        // With 2 passed here, each sheet holds 2 by 2 pages, so 12 pages fill 3 sheets.
        QCOMPARE(engine.PrintRecorded(pages, g, sheets, 2, writer), 3);
    }
    QCOMPARE(pdftext::pages(pdf), 3);
    // Pages in row order, each in its quarter of the sheet.
    QCOMPARE(pdftext::page(pdf, 1), QStringLiteral("Body 9 Body 10 Body 11 Body 12"));
    QCOMPARE(pdftext::page(pdf, 3), QStringLiteral("Body 1 Body 2 Body 3 Body 4"));
    const QRectF twelve = pdftext::wordBox(pdf, QStringLiteral("12"));
    QVERIFY(!twelve.isNull());
    const QSizeF paperPt = printpaper::defaultLayout().fullRectPoints().size();
    // Page 12 sits in the bottom-right quarter. Its word box starts right of the middle and below
    // the middle of the paper.
    QVERIFY(twelve.left() > paperPt.width() / 2);
    QVERIFY(twelve.top() > paperPt.height() / 2);
    // Odd and even sheets.
    QCOMPARE(TPreviewLayout::sheetsToPrint(1, 5, 1, false), (QList<int>{0, 2, 4}));
    QCOMPARE(TPreviewLayout::sheetsToPrint(1, 5, 2, true), (QList<int>{3, 1}));
}

QTEST_MAIN(TestPrintEngine)
#include "tst_printengine.moc"
