/*
 * Checks that the page count agrees with what actually prints. CountPages runs on a copy of a
 * document and returns a list of page end positions. TRichPrinter then prints the same document
 * into a PDF file, and the test compares the list's size with the sheets printed and with the page
 * count pdfinfo reads back. Each case builds a Printer, so the count and the printout use the same
 * paper and resolution. The worker thread, its stop, PageOfPosition and a lowered MaxLayoutHeight
 * are tested as well, and every PDF goes into the temporary directory m_dir.
 */
#include "PrintFixtures.h"
#include "editor/DocumentStreams.h"
#include "editor/PageLayout.h"
#include "print/PageCountThread.h"
#include "print/PrintPaper.h"
#include "print/RichPrinter.h"

#include <QImage>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

namespace {

// Appends n paragraphs, each ending in a newline so that it becomes a block of its own, and each
// long enough to wrap onto a second line.
void paragraphs(QTextDocument &doc, int n)
{
    QTextCursor c(&doc);
    for (int i = 0; i < n; ++i)
        c.insertText(QStringLiteral("Paragraph %1: the quick brown fox jumps over the lazy dog, again and again, "
                                    "until the line has to wrap at the right margin of the page.\n")
                         .arg(i));
}

// Text, tables of several rows and pictures, about fifty pages.
void mixed(QTextDocument &doc)
{
    // Builds 50 sections, each a heading, a bordered 12 by 3 table, one 300 by 400 picture and six
    // wrapping lines; the bounds checked for this document are 40 to 70 pages.
    QTextCursor c(&doc);
    QImage picture(300, 400, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The picture is registered once under the name "pic", and every image format inserted below
    // refers to it by that name.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), picture);
    for (int section = 0; section < 50; ++section) {
        c.insertText(QStringLiteral("Section %1\n").arg(section));
        QTextTableFormat tf;
        tf.setBorder(1);
        // insertTable leaves the cursor in the first cell, so the cells are filled through their
        // own cursors.
        QTextTable *table = c.insertTable(12, 3, tf);
        for (int r = 0; r < 12; ++r)
            for (int col = 0; col < 3; ++col)
                table->cellAt(r, col).firstCursorPosition().insertText(
                    QStringLiteral("cell %1.%2 with some words").arg(r).arg(col));
        // Moving to the end takes the cursor out of the table, so the picture and the lines after
        // it follow the table instead of landing in a cell.
        c.movePosition(QTextCursor::End);
        QTextImageFormat image;
        image.setName(QStringLiteral("pic"));
        c.insertImage(image);
        c.insertText(QStringLiteral("\n"));
        for (int i = 0; i < 6; ++i)
            c.insertText(QStringLiteral("Text after the picture, line %1 of section %2, long enough to wrap "
                                        "once across the width of the printed page.\n")
                             .arg(i)
                             .arg(section));
    }
}

// Holds a printer engine with its progress display off, plus its page geometry: the default paper
// in full page mode at the PDF resolution on both axes, the resolution printToPdf also sets on its
// writer.
struct Printer
{
    TRichPrinter engine;
    TPageGeometry g;
    Printer()
    {
        engine.ShowProgress = false;
        QPageLayout paper = printpaper::defaultLayout();
        paper.setMode(QPageLayout::FullPageMode);
        g = engine.geometry(paper, printpaper::kPdfResolution, printpaper::kPdfResolution);
    }
};

} // namespace

class TestPageCount : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pageOfPosition_data();
    void pageOfPosition();
    void countEqualsThePrintedPages_data();
    void countEqualsThePrintedPages();
    void corpusCountsWhatPrints_data();
    void corpusCountsWhatPrints();
    void countsOnAWorkerThread();
    void longDocumentsAreLaidOutAtALowerResolution();
    void threeThousandPagesPrintWhole();
    void aStopAbandonsTheCount();
    void longParagraphCountsWhatPrints_data();
    void longParagraphCountsWhatPrints();

private:
    // Lives as long as the test object; every case writes its PDF files here, and some cases reuse
    // the same file name.
    QTemporaryDir m_dir;
};

// The ends are five pages of ten positions each. Position 9 lies before the first end, so it is on
// page 1; 20 is the second end and so already on page 3. Positions at or past the last end stay on
// page 5, and an empty list gives 0.
void TestPageCount::pageOfPosition_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QList<int>>("ends");
    QTest::addColumn<int>("page");
    const QList<int> five = {10, 20, 30, 40, 50};
    QTest::newRow("start") << 0 << five << 1;
    QTest::newRow("last of page 1") << 9 << five << 1;
    QTest::newRow("first of page 3") << 20 << five << 3;
    QTest::newRow("end of text") << 50 << five << 5;
    QTest::newRow("beyond") << 99 << five << 5;
    QTest::newRow("nothing counted") << 3 << QList<int>() << 0;
}

void TestPageCount::pageOfPosition()
{
    QFETCH(int, position);
    QFETCH(QList<int>, ends);
    QFETCH(int, page);
    QCOMPARE(PageOfPosition(position, ends), page);
}

void TestPageCount::countEqualsThePrintedPages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty") << "empty";
    QTest::newRow("short") << "short";
    QTest::newRow("tables and pictures") << "mixed";
    QTest::newRow("500 pages") << "long";
}

// An "empty" row adds no text, so the document is empty when it is counted and printed.
void TestPageCount::countEqualsThePrintedPages()
{
    QFETCH(QString, kind);
    QTextDocument doc;
    if (kind == QLatin1String("short"))
        paragraphs(doc, 3);
    else if (kind == QLatin1String("mixed"))
        mixed(doc);
    else if (kind == QLatin1String("long"))
        paragraphs(doc, 16500);
    Printer p;
    // The count is made on a copy, with the text size in twips and the vertical resolution; the
    // last argument is null.
    const QList<int> ends =
        CountPages(TPageLayout::copyOf(doc), p.g.textSizeTwips(), p.g.dpiY, nullptr);
    const QString pdf = m_dir.filePath(kind + QStringLiteral(".pdf"));
    // The range is default-constructed, and the equality below requires that it prints the whole
    // document.
    const int printed = printfixture::printToPdf(p.engine, doc, {}, pdf);
    QCOMPARE(int(ends.size()), printed);
    QCOMPARE(pdftext::pages(pdf), printed);
    // The last end is the last position of the text; an empty document has a character count of 1,
    // so qMax keeps its last end at 0.
    QCOMPARE(ends.last(), qMax(0, doc.characterCount() - 1));
    if (kind == QLatin1String("empty") || kind == QLatin1String("short"))
        QCOMPARE(printed, 1);
    if (kind == QLatin1String("mixed"))
        QVERIFY2(printed >= 40 && printed <= 70, qPrintable(QString::number(printed)));
    if (kind == QLatin1String("long"))
        QVERIFY2(printed >= 450, qPrintable(QString::number(printed)));
}

// Lowers MaxLayoutHeight to 20.5 pages' worth of printer pixels, so that 2000 paragraphs, more
// than 40 pages, no longer fit it. The layout must then choose a resolution below the printer's,
// while still counting what prints.
void TestPageCount::longDocumentsAreLaidOutAtALowerResolution()
{
    // Qt's limit brought down to about twenty pages at the printer's resolution.
    Printer p;
    const double saved = TPageLayout::MaxLayoutHeight;
    TPageLayout::MaxLayoutHeight = 20.5 * p.g.pixelPrintHeight;
    QTextDocument doc;
    paragraphs(doc, 2000);
    const TPageLayout layout(doc, p.g.textSizeTwips(), p.g.dpiY);
    QVERIFY(layout.dpi() < p.g.dpiY);
    const QList<int> ends = CountPages(TPageLayout::copyOf(doc), p.g.textSizeTwips(), p.g.dpiY, nullptr);
    const QString pdf = m_dir.filePath(QStringLiteral("lower.pdf"));
    const int printed = printfixture::printToPdf(p.engine, doc, {}, pdf);
    // The limit is restored right after printing, so that the checks below, which return early on
    // failure, leave it unchanged for later cases.
    TPageLayout::MaxLayoutHeight = saved;
    QVERIFY2(printed > 40, qPrintable(QString::number(printed)));
    QCOMPARE(int(ends.size()), printed);
    QCOMPARE(pdftext::pages(pdf), printed);
    // Every page has its text, the last one the last paragraph.
    QVERIFY(pdftext::page(pdf, 1).startsWith(QLatin1String("Paragraph 0:")));
    // Page one begins with the first paragraph and the last page holds paragraph 1999, so nothing
    // is cut off at either end.
    QVERIFY(pdftext::page(pdf, printed).contains(QLatin1String("Paragraph 1999:")));
    QVERIFY(pdftext::page(pdf, printed / 2).contains(QLatin1String("Paragraph")));
}

void TestPageCount::threeThousandPagesPrintWhole()
{
    // Past 2^25 pixels at 1200 dpi Qt's layout breaks down and nothing of the
    // text would print.
    QString text;
    // 200000 short lines; setPlainText makes each line its own block, and the result is checked to
    // print over 2900 pages.
    for (int i = 0; i < 200000; ++i)
        text += QStringLiteral("Line %1 of a long document.\n").arg(i);
    QTextDocument doc;
    doc.setPlainText(text);
    Printer p;
    const QString pdf = m_dir.filePath(QStringLiteral("long.pdf"));
    const int printed = printfixture::printToPdf(p.engine, doc, {}, pdf);
    QVERIFY2(printed > 2900, qPrintable(QString::number(printed)));
    QCOMPARE(pdftext::pages(pdf), printed);
    // The first and last lines both appear, so the whole text printed and not only the page count.
    QVERIFY(pdftext::page(pdf, 1).startsWith(QLatin1String("Line 0 of")));
    QVERIFY(pdftext::page(pdf, printed).contains(QLatin1String("Line 199999 of")));
}

// Adds one row per .rtf file of the shared corpus, sorted by name. When the directory is missing,
// a single row with an empty path makes the test skip instead of running with no data.
void TestPageCount::corpusCountsWhatPrints_data()
{
    QTest::addColumn<QString>("path");
    const QDir corpus(QStringLiteral(QUILLORA_SHARED_DIR "/corpus/rtf"));
    for (const QString &name : corpus.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
    if (!corpus.exists())
        QTest::newRow("no corpus") << QString();
}

void TestPageCount::corpusCountsWhatPrints()
{
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("the shared RTF corpus is not beside the repository");
    QByteArray data;
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    data = f.readAll();
    QTextDocument doc;
    docstream::load(doc, data, docstream::Format::Rtf, 0);
    Printer p;
    const QList<int> ends = CountPages(TPageLayout::copyOf(doc), p.g.textSizeTwips(), p.g.dpiY, nullptr);
    const QString pdf = m_dir.filePath(QStringLiteral("corpus.pdf"));
    const int printed = printfixture::printToPdf(p.engine, doc, {}, pdf);
    QCOMPARE(int(ends.size()), printed);
    QCOMPARE(pdftext::pages(pdf), printed);
    // Page ends ascend to the end of the text.
    for (qsizetype i = 1; i < ends.size(); ++i)
        QVERIFY(ends.at(i) > ends.at(i - 1));
    QCOMPARE(ends.last(), qMax(0, doc.characterCount() - 1));
}

// Counts 600 paragraphs on a TPageCountThread at low priority and waits up to a minute for it to
// finish.
void TestPageCount::countsOnAWorkerThread()
{
    QTextDocument doc;
    paragraphs(doc, 600);
    Printer p;
    QObject owner;
    auto *thread = new TPageCountThread(&owner, TPageLayout::copyOf(doc), p.g.textSizeTwips(), p.g.dpiY, true, false);
    QSignalSpy finished(thread, &QThread::finished);
    thread->start(QThread::LowPriority);
    QVERIFY(finished.wait(60000));
    QVERIFY(thread->Report);
    QVERIFY(thread->UpdateCurrent);
    QCOMPARE(thread->PageCount, int(thread->PageStarts.size()));
    // PageStarts holds the same list as pageEnds of a layout built directly on the document, and
    // PageCount is its size.
    QCOMPARE(thread->PageStarts, TPageLayout(doc, p.g.textSizeTwips(), p.g.dpiY).pageEnds());
    // Deleted only after finished has been seen, so the thread is no longer running when it goes.
    delete thread;
}

// Starts counting 20000 paragraphs, asks the thread to stop after 20 ms, and expects no report, an
// empty list and an end within five seconds.
void TestPageCount::aStopAbandonsTheCount()
{
    QTextDocument doc;
    paragraphs(doc, 20000);
    Printer p;
    QObject owner;
    auto *thread = new TPageCountThread(&owner, TPageLayout::copyOf(doc), p.g.textSizeTwips(), p.g.dpiY, true, false);
    QSignalSpy finished(thread, &QThread::finished);
    QElapsedTimer timer;
    timer.start();
    thread->start(QThread::LowPriority);
    QTest::qWait(20);
    thread->requestStop();
    QVERIFY(finished.wait(60000));
    QVERIFY(!thread->Report);
    QVERIFY(thread->PageStarts.isEmpty());
    QVERIFY2(timer.elapsed() < 5000, "a stop ends the count between paragraphs");
    delete thread;
}

void TestPageCount::longParagraphCountsWhatPrints_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("tokens");
    QTest::newRow("words") << "words" << 40000;
    QTest::newRow("indented, spaced") << "indented" << 30000;
    QTest::newRow("justified") << "justified" << 12000;
    QTest::newRow("no break opportunity") << "run" << 25000;
}

// One paragraph of many pages: the count is the pages that print, and the
// printout holds every word of it, in order, nothing lost.
void TestPageCount::longParagraphCountsWhatPrints()
{
    QFETCH(QString, kind);
    QFETCH(int, tokens);
    // A "run" joins the tokens with no spaces, so the paragraph has nowhere to break between
    // words.
    const bool run = kind == QLatin1String("run");
    QString text;
    for (int i = 0; i < tokens; ++i)
        text += QStringLiteral("w%1").arg(i, 6, 10, QLatin1Char('0')) + (run ? QString() : QStringLiteral(" "));
    QTextDocument doc;
    QTextCursor c(&doc);
    // Indent, margins and 150% line height apply to the cursor's block before any text goes in;
    // the justified row adds full justification on top.
    if (kind == QLatin1String("indented") || kind == QLatin1String("justified")) {
        QTextBlockFormat f;
        if (kind == QLatin1String("justified"))
            f.setAlignment(Qt::AlignJustify);
        f.setTextIndent(48);
        f.setLeftMargin(24);
        f.setRightMargin(36);
        f.setTopMargin(12);
        f.setBottomMargin(18);
        f.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        c.setBlockFormat(f);
    }
    c.insertText(QStringLiteral("Before it.\n"));
    c.insertText(text);
    c.insertText(QStringLiteral("\nAfter it."));
    Printer p;
    const QList<int> ends = CountPages(TPageLayout::copyOf(doc), p.g.textSizeTwips(), p.g.dpiY, nullptr);
    const QString pdf = m_dir.filePath(kind + QStringLiteral("-paragraph.pdf"));
    const int printed = printfixture::printToPdf(p.engine, doc, {}, pdf);
    QVERIFY2(printed > 8, qPrintable(QString::number(printed)));
    QCOMPARE(int(ends.size()), printed);
    QCOMPARE(pdftext::pages(pdf), printed);
    // No qMax is needed here, because the document always has text.
    QCOMPARE(ends.last(), doc.characterCount() - 1);
    // Page ends are positions of the document: each page starts with the
    // word the count says it does.
    const QString all = pdftext::run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QString joined = all;
    // All whitespace is removed, so the checks below do not depend on where pdftotext breaks lines
    // or splits the run.
    joined.remove(QRegularExpression(QStringLiteral("\\s")));
    const QString first = QStringLiteral("w000000"), middle = QStringLiteral("w%1").arg(tokens / 2, 6, 10, QLatin1Char('0')),
                  last = QStringLiteral("w%1").arg(tokens - 1, 6, 10, QLatin1Char('0'));
    QVERIFY(joined.startsWith(QStringLiteral("Beforeit.") + first));
    QVERIFY(joined.indexOf(middle) > joined.indexOf(first));
    QVERIFY(joined.indexOf(last) > joined.indexOf(middle));
    QVERIFY(joined.endsWith(last + QStringLiteral("Afterit.")));
    // A run may be broken inside its tokens, so it skips the word-by-word scan, which works on the
    // text with its line breaks kept.
    if (run)
        return;
    // expected is the next index not yet seen. A repeat, such as w1 twice, is allowed, but an
    // index above expected means one was skipped. For example, w0, w1, w1, w2 leaves expected at
    // 3.
    int expected = 0;
    const QRegularExpression word(QStringLiteral("w(\\d{6})"));
    for (auto it = word.globalMatch(all); it.hasNext();) {
        const int n = it.next().captured(1).toInt();
        QVERIFY2(n <= expected, qPrintable(QStringLiteral("w%1 missing before w%2").arg(expected).arg(n)));
        if (n == expected)
            ++expected;
    }
    QCOMPARE(expected, tokens);
    // Samples about five pages from page 2 onward; printed is over 8, so the step printed / 5 is
    // at least 1.
    for (int page = 2; page <= printed; page += printed / 5) {
        // Page k starts where page k - 1 ends, which is ends[k - 2] with pages counted from 1.
        const int start = ends.at(page - 2);
        // Takes the first word of the next 40 characters of plain text; that word must be on the
        // page the count says starts there.
        const QString firstWord = doc.toPlainText().mid(start, 40).simplified().section(QLatin1Char(' '), 0, 0);
        QVERIFY2(pdftext::page(pdf, page).contains(firstWord), qPrintable(firstWord));
    }
}

QTEST_MAIN(TestPageCount)
#include "tst_pagecount.moc"
