/*
 * Round-trip tests for the RTF writer and reader. One builder fills a QTextDocument with headings,
 * character runs, tab stops, lists, tables and pictures. The tests write that document to RTF,
 * read it back and compare the result as a dumpDocument text, as raw RTF bytes, as plain text, or
 * against a LibreOffice text conversion. writeRtf and readRtf wrap the writer and reader with code
 * page 1252 as the default on both sides. readRtf returns null when the reader reports failure,
 * and every caller checks that with QVERIFY before touching the document.
 */
#include "DocumentDump.h"
#include "editor/FormatVocabulary.h"
#include "editor/PlainText.h"
#include "editor/RtfReader.h"
#include "editor/RtfWriter.h"
#include "editor/TextProperties.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

// On a mismatch, both sides whole, for a reader to diff.
#define COMPARE_TEXT(actual, expected)                                                                      \
    do {                                                                                                   \
        const QString a_ = (actual), e_ = (expected);                                                      \
        if (a_ != e_)                                                                                      \
            qWarning().noquote() << "\n--- actual\n" << a_ << "\n--- expected\n" << e_;                     \
        QCOMPARE(a_, e_);                                                                                  \
    } while (0)

namespace {

// Writes the whole document; the code page defaults to 1252 so only the code-page tests pass
// another value.
QByteArray writeRtf(const QTextDocument &doc, int codePage = 1252)
{
    RtfWriter w;
    w.setCodePage(codePage);
    return w.write(doc);
}

// Returns nullptr when RtfReader::read reports failure, so callers must QVERIFY the pointer before
// dereferencing it.
std::unique_ptr<QTextDocument> readRtf(const QByteArray &rtf)
{
    auto doc = std::make_unique<QTextDocument>();
    RtfReader r;
    // 1252 is only the fallback. An RTF header that names its own \ansicpg is expected to decide
    // the decoding, which the 1251 and 932 rows of codePageFallbacks depend on.
    r.setDefaultCodePage(1252);
    if (!r.read(rtf, *doc))
        return nullptr;
    return doc;
}

// Every run starts from this family and size, so each run differs from the others only in what its
// own edit sets.
QTextCharFormat base()
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{QStringLiteral("Liberation Serif")});
    f.setFontPointSize(11);
    return f;
}

// A document with every kind of formatting the program writes.
void buildRichDocument(QTextDocument &doc)
{
    // A cursor on a fresh document sits in its single empty block, so the heading format applies
    // to that first block rather than to a new one.
    QTextCursor c(&doc);
    QTextBlockFormat heading;
    heading.setAlignment(Qt::AlignHCenter);
    heading.setBottomMargin(12);
    c.setBlockFormat(heading);
    QTextCharFormat f = base();
    f.setFontPointSize(18);
    f.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Title \u2014 caf\u00e9"), f);

    QTextBlockFormat body;
    body.setAlignment(Qt::AlignJustify);
    body.setLeftMargin(48);
    body.setTextIndent(-24);
    body.setRightMargin(12);
    body.setTopMargin(4);
    body.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    c.insertBlock(body, base());
    // Inserts text with base() changed by one lambda, giving one run per character property.
    auto run = [&](const QString &text, const std::function<void(QTextCharFormat &)> &edit) {
        QTextCharFormat g = base();
        edit(g);
        c.insertText(text, g);
    };
    run(QStringLiteral("plain "), [](QTextCharFormat &) {});
    run(QStringLiteral("italic "), [](QTextCharFormat &g) { g.setFontItalic(true); });
    run(QStringLiteral("under "), [](QTextCharFormat &g) { g.setUnderlineStyle(QTextCharFormat::SingleUnderline); });
    run(QStringLiteral("double "), [](QTextCharFormat &g) {
        formatqt::setUnderline(g, TUnderlineStyle::Double);
    });
    run(QStringLiteral("wave "), [](QTextCharFormat &g) { g.setUnderlineStyle(QTextCharFormat::WaveUnderline); });
    run(QStringLiteral("struck "), [](QTextCharFormat &g) { g.setFontStrikeOut(true); });
    run(QStringLiteral("red "), [](QTextCharFormat &g) { g.setForeground(QColor(200, 10, 20)); });
    run(QStringLiteral("marked "), [](QTextCharFormat &g) { g.setBackground(QColor(255, 255, 0)); });
    run(QStringLiteral("sub"), [](QTextCharFormat &g) { g.setVerticalAlignment(QTextCharFormat::AlignSubScript); });
    run(QStringLiteral("super "), [](QTextCharFormat &g) { g.setVerticalAlignment(QTextCharFormat::AlignSuperScript); });
    run(QStringLiteral("wide "), [](QTextCharFormat &g) {
        g.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        g.setFontLetterSpacing(2);
    });
    run(QStringLiteral("locked "), [](QTextCharFormat &g) { g.setProperty(textprop::Protected, true); });
    run(QStringLiteral("hidden "), [](QTextCharFormat &g) { g.setProperty(textprop::Hidden, true); });
    run(QStringLiteral("Caps "), [](QTextCharFormat &g) { g.setFontCapitalization(QFont::SmallCaps); });
    // The tab and U+2028 line separator stay inside one block, so they must survive as
    // in-paragraph breaks rather than new paragraphs.
    run(QStringLiteral("mono\ttab\u2028line"), [](QTextCharFormat &g) {
        g.setFontFamilies(QStringList{QStringLiteral("Liberation Mono")});
        g.setFontPointSize(9.5);
    });

    QTextBlockFormat tabs;
    // Tab positions and the TabLeaders list are parallel by index: only the second stop, the right
    // tab at 288, gets a dotted leader.
    tabs.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab), QTextOption::Tab(288, QTextOption::RightTab),
                          QTextOption::Tab(384, QTextOption::CenterTab)});
    tabs.setProperty(textprop::TabLeaders, QVariant::fromValue(QList<int>{0, int(TTabLeader::tblDotted), 0}));
    tabs.setNonBreakableLines(true);
    tabs.setProperty(textprop::KeepWithNext, true);
    c.insertBlock(tabs, base());
    // Holds a no-break space, a soft hyphen, a non-breaking hyphen, and braces and a backslash,
    // which are RTF syntax characters and must be escaped to come back as text.
    c.insertText(QStringLiteral("Name\tPage\tMid \u00a0nbsp \u00adsoft \u2011hard {braces} \\back"), base());

    // Characters outside the code page.
    c.insertBlock(QTextBlockFormat(), base());
    // CJK and Cyrillic have no byte in code page 1252, and the emoji is outside the 16-bit range,
    // so it is stored as a surrogate pair.
    c.insertText(QStringLiteral("\u65e5\u672c\u8a9e \u0420\u0443\u0441 \U0001F600 \u20ac"), base());

    // A link.
    c.insertBlock(QTextBlockFormat(), base());
    c.insertText(QStringLiteral("See "), base());
    QTextCharFormat link = base();
    link.setAnchor(true);
    // The target holds double quotes and an ampersand, so the link must survive being quoted
    // inside the written RTF.
    link.setAnchorHref(QStringLiteral("https://example.org/a?b=\"c\"&d"));
    link.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    c.insertText(QStringLiteral("the site"), link);
    c.insertText(QStringLiteral(" now."), base());

    // Lists.
    QTextBlockFormat pageBreak;
    pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(pageBreak, base());
    QTextListFormat numbered;
    numbered.setStyle(QTextListFormat::ListDecimal);
    numbered.setProperty(textprop::ListStart, 3);
    // ListStart asks the numbered list to begin at 3, so "third" and "fourth" carry their real
    // numbers.
    QTextList *list = c.createList(numbered);
    c.insertText(QStringLiteral("third"), base());
    // insertBlock without a format reuses the current block's format, so "fourth" stays in the
    // numbered list.
    c.insertBlock();
    c.insertText(QStringLiteral("fourth"), base());
    QTextBlockFormat plainBlock;
    c.insertBlock(plainBlock, base());
    // Takes the new block out of the numbered list, so the bullet list that follows begins on a
    // block of its own.
    list->remove(c.block());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    c.createList(bullets);
    c.insertText(QStringLiteral("bullet"), base());

    // A table with shading, a merge and a nested table.
    c.insertBlock(QTextBlockFormat(), base());
    c.insertText(QStringLiteral("Before the table"), base());
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 96), QTextLength(QTextLength::FixedLength, 144),
                                  QTextLength(QTextLength::FixedLength, 96)});
    // QTextCursor::insertTable moves c into the first cell, which is why c is reset to the
    // document end before the pictures.
    QTextTable *table = c.insertTable(2, 3, tf);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("a1"), base());
    QTextTableCell shaded = table->cellAt(0, 1);
    QTextCharFormat cf = shaded.format();
    cf.setBackground(QColor(204, 230, 255));
    shaded.setFormat(cf);
    shaded.firstCursorPosition().insertText(QStringLiteral("b1"), base());
    table->cellAt(0, 2).firstCursorPosition().insertText(QStringLiteral("c1"), base());
    // Row 1, column 0 spans one row and two columns, so (1,2) is the only other cell left in that
    // row.
    table->mergeCells(1, 0, 1, 2);
    table->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("merged"), base());
    QTextCursor inner = table->cellAt(1, 2).firstCursorPosition();
    inner.insertText(QStringLiteral("outer"), base());
    inner.insertBlock(QTextBlockFormat(), base());
    // Inserting after a new block inside cell (1,2) nests the table below the text "outer" in the
    // same cell.
    QTextTable *nested = inner.insertTable(1, 2);
    nested->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("n1"), base());
    nested->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("n2"), base());

    // Pictures: a bitmap and a metafile kept as data.
    c = QTextCursor(&doc);
    c.movePosition(QTextCursor::End);
    c.insertBlock(QTextBlockFormat(), base());
    // The image is shown at 80x40 while PictureSourceSize records 40x20, so the display size and
    // the source size must both be written and read independently.
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(QColor(30, 120, 200));
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:pic")), img);
    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    img.save(&pngBuffer, "PNG");
    QTextImageFormat pic;
    pic.setName(QStringLiteral("mem:pic"));
    pic.setProperty(textprop::PictureBlip, QStringLiteral("png"));
    pic.setProperty(textprop::PictureData, png);
    pic.setProperty(textprop::PictureSourceSize, img.size());
    pic.setWidth(80);
    pic.setHeight(40);
    c.insertImage(pic);
    QTextImageFormat meta;
    meta.setName(QStringLiteral("mem:meta"));
    // The bitmap is registered under the metafile's name only so the document has something to
    // display; the metafile itself travels as the PictureData bytes with the wmf blip.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:meta")), img);
    meta.setWidth(100);
    meta.setHeight(50);
    meta.setProperty(textprop::PictureBlip, QStringLiteral("wmf"));
    meta.setProperty(textprop::PictureData, QByteArray::fromHex("010009000003220000000000"));
    meta.setProperty(textprop::PictureMetaMapping, 8);
    c.insertImage(meta);
    c.insertText(QStringLiteral(" after pictures"), base());
}

} // namespace

// Each slot is one Qt Test case; codePageFallbacks runs once per row of codePageFallbacks_data.
class TestRtfRoundTrip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void modelSurvivesWriteAndRead();
    void secondWriteIsStable();
    void codePageFallbacks_data();
    void codePageFallbacks();
    void selectionOnly();
    void emptyDocument();
    void libreOfficeReadsWhatWeWrite();
};

void TestRtfRoundTrip::modelSurvivesWriteAndRead()
{
    QTextDocument doc;
    buildRichDocument(doc);
    const QByteArray rtf = writeRtf(doc);
    auto back = readRtf(rtf);
    QVERIFY(back);
    // The dump of the read-back document is the actual side, so any property that the writer drops
    // or the reader misreads shows up in the diff as a missing line.
    COMPARE_TEXT(dumpDocument(*back), dumpDocument(doc));
}

void TestRtfRoundTrip::secondWriteIsStable()
{
    QTextDocument doc;
    buildRichDocument(doc);
    const QByteArray first = writeRtf(doc);
    auto back = readRtf(first);
    QVERIFY(back);
    // Checks that a second write is stable: the RTF from the reread document must equal the first
    // RTF byte for byte. fromLatin1 maps each byte to one character, so the printed diff shows the
    // exact bytes.
    COMPARE_TEXT(QString::fromLatin1(writeRtf(*back)), QString::fromLatin1(first));
}

void TestRtfRoundTrip::codePageFallbacks_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("mustContain");
    // U+00E9 exists in 1252 and is written as the hex byte escape e9.
    QTest::newRow("Western letter as hex") << 1252 << QStringLiteral("caf\u00e9") << QByteArray("caf\\'e9");
    QTest::newRow("Cyrillic outside 1252 as \\u") << 1252 << QStringLiteral("\u0416") << QByteArray("\\u1046?");
    QTest::newRow("Cyrillic inside 1251 as hex") << 1251 << QStringLiteral("\u0416") << QByteArray("\\'c6");
    QTest::newRow("astral as two negative units") << 1252 << QStringLiteral("\U0001F600") << QByteArray("\\u-10179?\\u-8704?");
    // In code page 932 one character takes two bytes, each written as its own hex escape.
    QTest::newRow("double-byte page") << 932 << QStringLiteral("\u3042") << QByteArray("\\'82\\'a0");
}

void TestRtfRoundTrip::codePageFallbacks()
{
    QFETCH(int, codePage);
    QFETCH(QString, text);
    QFETCH(QByteArray, mustContain);
    QTextDocument doc;
    QTextCursor(&doc).insertText(text, base());
    const QByteArray rtf = writeRtf(doc, codePage);
    QVERIFY2(rtf.contains(mustContain), rtf.constData());
    // The header must name the chosen code page, or the reader would fall back to 1252 and
    // mis-decode the 1251 and 932 rows.
    QVERIFY(rtf.contains("\\ansicpg" + QByteArray::number(codePage)));
    auto back = readRtf(rtf);
    QVERIFY(back);
    QCOMPARE(back->toPlainText(), text);
}

void TestRtfRoundTrip::selectionOnly()
{
    QTextDocument doc;
    buildRichDocument(doc);
    const QString all = doc.toPlainText();
    // Plain-text indexes are used directly as document positions for the selection; the +4 takes
    // in the whole word "Name".
    const int from = int(all.indexOf(QLatin1String("italic")));
    const int to = int(all.indexOf(QLatin1String("Name")) + 4);
    RtfWriter w;
    const QByteArray rtf = w.write(doc, from, to);
    auto back = readRtf(rtf);
    QVERIFY(back);
    const QString text = back->toPlainText();
    // The selection starts mid-paragraph in the body block and ends three blocks later in the
    // tab-stop block, so the output must cut the first and last paragraphs.
    QVERIFY2(text.startsWith(QLatin1String("italic under")), qPrintable(text));
    QVERIFY2(text.endsWith(QLatin1String("\nName")), qPrintable(text));
    // The first block written comes from the justified body paragraph where the selection starts,
    // not from the centred heading.
    QCOMPARE(back->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
}

void TestRtfRoundTrip::emptyDocument()
{
    QTextDocument doc;
    const QByteArray rtf = writeRtf(doc);
    QVERIFY(rtf.startsWith("{\\rtf1"));
    auto back = readRtf(rtf);
    QVERIFY(back);
    // Reading an empty document's RTF must give one empty block, the same shape as a new
    // QTextDocument.
    QCOMPARE(back->blockCount(), 1);
    QVERIFY(back->toPlainText().isEmpty());
}

void TestRtfRoundTrip::libreOfficeReadsWhatWeWrite()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed; scripts/dev.sh test installs it");
    QTextDocument doc;
    buildRichDocument(doc);
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("ours.rtf")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(writeRtf(doc));
    f.close();
    QProcess p;
    // The UserInstallation setting puts a fresh profile inside the temporary directory, so the
    // conversion neither touches nor waits on the user's own LibreOffice profile.
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                      QStringLiteral("--outdir"), dir.path(), f.fileName()});
    // The 180000 ms timeout allows three minutes for the headless start-up and conversion.
    QVERIFY(p.waitForFinished(180000));
    // LibreOffice names the output after the input's base name, so ours.rtf becomes ours.txt in
    // the same directory.
    QFile out(dir.filePath(QStringLiteral("ours.txt")));
    QVERIFY2(out.open(QIODevice::ReadOnly), "LibreOffice wrote no text");
    // Drops a byte-order mark and collapses all runs of whitespace, so only the words and their
    // order are compared, not line breaks or tabs.
    auto normal = [](QString s) {
        s.remove(QChar(0xFEFF));
        return s.simplified();
    };
    QString theirs = normal(QString::fromUtf8(out.readAll()));
    QString ours = normal(plaintext::exportText(doc));
    COMPARE_TEXT(theirs, ours);
}

QTEST_MAIN(TestRtfRoundTrip)
#include "tst_rtfroundtrip.moc"
