/*
 * Tests how TPageLayout splits a QTextDocument into pages for a text rectangle given in units of
 * 1/1440 inch. pageEnds lists where each page ends. formatRange gives the start of the next page,
 * or -1, and paints the page when given a painter. pageOfPosition gives the page that holds a
 * position. The cases cover forced page breaks, overflow, empty documents, painting, a long
 * document and an empty first paragraph with a big font.
 */
#include "editor/PageLayout.h"

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// A text rectangle one inch high holds four lines of a quarter inch.
const QSizeF kInchSquare(1440, 1440);

// With first set, the cursor's current block is reformatted instead of a new block being inserted,
// so the document's initial empty block holds the first paragraph.
void addParagraph(QTextCursor &c, const QString &text, bool pageBreakBefore = false, bool first = false)
{
    QTextBlockFormat f;
    // Four fixed 24 px lines fill the 96 px of a one-inch page.
    f.setLineHeight(24, QTextBlockFormat::FixedHeight); // a quarter inch at 96 dpi
    if (pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (first)
        c.setBlockFormat(f);
    else
        c.insertBlock(f);
    QTextCharFormat cf;
    cf.setFontPointSize(10);
    c.insertText(text, cf);
}

// Counts the pixels whose grey level is below 128.
int darkPixels(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ++n;
    return n;
}

// Three one-line paragraphs, the second and third after page breaks.
void threePages(QTextDocument &doc)
{
    QTextCursor c(&doc);
    addParagraph(c, QStringLiteral("one"), false, true);
    addParagraph(c, QStringLiteral("two"), true);
    addParagraph(c, QStringLiteral("three"), true);
}

} // namespace

class TestPageLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void threePagesThreeEnds();
    void finalParagraphMarkAloneMakesNoPage();
    void emptyDocumentIsOnePage();
    void formatRangeWalksThePages();
    void drawingAPageDrawsOnlyIt();
    void longDocumentPagesInOrder();
    void emptyFirstParagraphKeepsItsFont();
};

void TestPageLayout::threePagesThreeEnds()
{
    QTextDocument doc;
    threePages(doc);
    const TPageLayout pages(doc, kInchSquare);
    QCOMPARE(pages.pageCount(), 3);
    // "one" takes positions 0 to 3 with its separator, so page 2 starts at 4. "two" ends page 2 at
    // 8, and "three" ends the document at 13.
    QCOMPARE(pages.pageEnds(), (QList<int>{4, 8, 13}));
}

void TestPageLayout::finalParagraphMarkAloneMakesNoPage()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    addParagraph(c, QStringLiteral("a"), false, true);
    for (const char *t : {"b", "c", "d"})
        addParagraph(c, QLatin1String(t));
    // A fifth 24 px line does not fit the 96 px page. Because it is empty and last, it still makes
    // no second page.
    addParagraph(c, QString()); // the final, empty paragraph falls on page 2
    QCOMPARE(TPageLayout(doc, kInchSquare).pageCount(), 1);
    // With text in it, it is a page of its own.
    c.insertText(QStringLiteral("e"));
    const TPageLayout two(doc, kInchSquare);
    QCOMPARE(two.pageCount(), 2);
    // Each of a, b, c and d takes two positions, so page 1 ends at 8. Page 2 holds "e" and ends at
    // 9.
    QCOMPARE(two.pageEnds(), (QList<int>{8, 9}));
}

void TestPageLayout::emptyDocumentIsOnePage()
{
    QTextDocument doc;
    const TPageLayout pages(doc, kInchSquare);
    QCOMPARE(pages.pageCount(), 1);
    QCOMPARE(pages.pageEnds(), QList<int>{0});
    // An empty document has only one page, so formatRange reports no next page.
    QCOMPARE(pages.formatRange(0, -1, nullptr), -1);
}

void TestPageLayout::formatRangeWalksThePages()
{
    QTextDocument doc;
    threePages(doc);
    const TPageLayout pages(doc, kInchSquare);
    // Returns the start of the next page, or -1 once the last page has been formatted or the
    // requested end falls on the current page.
    QCOMPARE(pages.formatRange(0, -1, nullptr), 4);
    QCOMPARE(pages.formatRange(4, -1, nullptr), 8);
    QCOMPARE(pages.formatRange(8, -1, nullptr), -1);
    QCOMPARE(pages.formatRange(0, 2, nullptr), -1); // the range ends on this page
    QCOMPARE(pages.pageOfPosition(6), 1);
    // A position beyond the document maps to the last page.
    QCOMPARE(pages.pageOfPosition(100), 2);
}

void TestPageLayout::drawingAPageDrawsOnlyIt()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    addParagraph(c, QStringLiteral("First page"), false, true);
    addParagraph(c, QStringLiteral("MMMMMMMM second page"), true);
    const TPageLayout pages(doc, kInchSquare, 300);
    // Paints one page into a white image the size of the page. pageEnds().at(0) is where the
    // second page starts.
    auto draw = [&](int first) {
        QImage img(int(pages.pageWidthPixels()), int(pages.pageHeightPixels()), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        pages.formatRange(first, -1, &p);
        return img;
    };
    const QImage one = draw(0), two = draw(pages.pageEnds().at(0));
    QVERIFY(darkPixels(one) > 50);
    QVERIFY(darkPixels(two) > darkPixels(one)); // the M's are darker than "First page"
}

void TestPageLayout::longDocumentPagesInOrder()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    const QString para = QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor. ");
    // 300 paragraphs, each one to four copies of the sentence, give blocks of many heights.
    for (int i = 0; i < 300; ++i) {
        if (i)
            c.insertBlock();
        c.insertText(para.repeated(1 + i % 4));
    }
    const TPageLayout pages(doc, QSizeF(9360, 12960)); // 6.5 x 9 inches
    QVERIFY(pages.pageCount() > 5);
    const QList<int> ends = pages.pageEnds();
    for (int i = 1; i < ends.size(); ++i)
        QVERIFY(ends.at(i) > ends.at(i - 1));
    // The last end is characterCount() - 1, which excludes the document's final paragraph
    // separator.
    QCOMPARE(ends.last(), doc.characterCount() - 1);
    // Every position lies on the page whose range holds it.
    for (int pos : {0, 1000, 20000, doc.characterCount() - 2}) {
        const int page = pages.pageOfPosition(pos);
        // The last page may hold positions at or beyond its recorded end.
        QVERIFY(pos < ends.at(page) || page == ends.size() - 1);
        QVERIFY(page == 0 || pos >= ends.at(page - 1));
    }
}

void TestPageLayout::emptyFirstParagraphKeepsItsFont()
{
    // An empty first paragraph whose mark is 60 pt high, then a quarter-inch
    // line: together more than the inch a page holds.
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat big;
    big.setFontPointSize(60);
    // Sets the character format of the still-empty first block. addParagraph then inserts a new
    // block, so the first block stays empty with a 60 pt mark.
    c.setBlockCharFormat(big);
    addParagraph(c, QStringLiteral("next"));
    QCOMPARE(TPageLayout(doc, kInchSquare).pageCount(), 2);
}

QTEST_MAIN(TestPageLayout)
#include "tst_pagelayout.moc"
