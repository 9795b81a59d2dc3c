/*
 * Drives TTextFormatting against a QTextDocument with no view and checks each result twice. It
 * first reads the attributes back through the same object, then serialises the document with
 * RtfWriter and searches the output for the expected control words. The tests cover paragraph
 * attributes, per-word and per-selection character attributes, underline kinds, the document
 * default font and the default tab width. Every test builds its text with setPlainText and
 * addresses it by character positions through select, so each test's positions depend on that
 * exact text.
 */
#include "editor/RtfReader.h"
#include "editor/RtfWriter.h"
#include "editor/TextFormatting.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

// The formatting of a document read and changed through a cursor, with no
// window: what the editor's formatting commands rest on.
class TestTextFormatting : public QObject
{
    Q_OBJECT

    static QTextCursor select(QTextDocument &doc, int start, int length)
    {
        // Anchors at start and moves to start + length; a length of 0 gives a bare caret, which is
        // how the tests ask about the paragraph or word under the cursor.
        QTextCursor c(&doc);
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        return c;
    }

    // Serialises the whole document, so the RTF checks see every paragraph, not only the one just
    // changed.
    static QByteArray rtfOf(const QTextDocument &doc)
    {
        RtfWriter writer;
        return writer.write(doc);
    }

private slots:
    void paragraphsOfTheSelection()
    {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("one\ntwo\nthree"));
        TTextFormatting formatting(&doc);
        TParaAttributes a;
        a.alignment = TParaAlignment::Centre;
        a.firstIndent = 36;
        a.leftIndent = -18;
        a.rightIndent = 9;
        a.lineSpacingRule = TLineSpacingRule::Exactly;
        a.lineSpacing = 18;
        a.numbering = TNumberingStyle::UpperRoman;
        // Two stops with different kinds and leaders, so the comparison below checks that order,
        // alignment and leader each survive.
        a.tabs = {TTabStop{72, TTabAlignment::tbaDecimal, TTabLeader::tblMiddleDots},
                  TTabStop{144, TTabAlignment::tbaWordBar, TTabLeader::tblNone}};
        formatting.setParaAttributes(select(doc, 1, 5), a); // "ne\ntw": the first two paragraphs

        // Position 5 lies in "two", which starts at 4, so this reads the second paragraph.
        const TParaAttributes second = formatting.paraAttributes(select(doc, 5, 0));
        QCOMPARE(second.alignment, TParaAlignment::Centre);
        QCOMPARE(second.firstIndent, 36.0);
        QCOMPARE(second.leftIndent, -18.0);
        QCOMPARE(second.rightIndent, 9.0);
        QCOMPARE(second.lineSpacingRule, TLineSpacingRule::Exactly);
        QCOMPARE(second.lineSpacing, 18.0);
        QCOMPARE(second.numbering, TNumberingStyle::UpperRoman);
        QCOMPARE(second.tabs, a.tabs);
        // The third paragraph was not touched.
        const TParaAttributes third = formatting.paraAttributes(select(doc, 10, 0));
        // Position 10 lies in "three", which starts at 8; untouched paragraphs keep left
        // alignment, no numbering and no tabs.
        QCOMPARE(third.alignment, TParaAlignment::Left);
        QCOMPARE(third.numbering, TNumberingStyle::None);
        QVERIFY(third.tabs.isEmpty());

        // What the document holds is what is written.
        const QByteArray rtf = rtfOf(doc);
        // Twips are 20 per point: rightIndent 9 gives \ri180, exact spacing of 18 gives \sl-360
        // with \slmult0, and the stops at 72 and 144 give \tx1440 and \tb2880, the word-bar kind
        // written as a bar tab. firstIndent 36 with leftIndent -18 comes out as \li360 and \fi360:
        // 18 pt for every line and 18 pt more for the first.
        QVERIFY2(rtf.contains("\\qc\\li360\\ri180\\fi360\\sl-360\\slmult0\\tqdec\\tlmdot\\tx1440\\tb2880"), rtf.constData());
        // UpperRoman numbering reaches the list table as the list level's number format.
        QVERIFY2(rtf.contains("\\levelnfc1"), rtf.constData());

        // One change is one undo step, and undoing it gives the paragraphs back.
        doc.undo();
        // A single undo must revert alignment, numbering and tabs together, so setParaAttributes
        // has to group all its edits into one edit block.
        QCOMPARE(formatting.paraAttributes(select(doc, 5, 0)).alignment, TParaAlignment::Left);
        QVERIFY(!doc.begin().textList());
        QVERIFY(formatting.paraAttributes(select(doc, 0, 0)).tabs.isEmpty());
    }

    // Setting a shorter tab list must replace the stored list rather than overlay it; if the old
    // second stop survived, the bar tab at 72 would still be written.
    void fewerTabStopsReplaceMore()
    {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("a\tb"));
        TTextFormatting formatting(&doc);
        TParaAttributes a;
        a.tabs = {TTabStop{36, TTabAlignment::tbaRight, TTabLeader::tblDouble},
                  TTabStop{72, TTabAlignment::tbaWordBar, TTabLeader::tblNone}};
        formatting.setParaAttributes(select(doc, 0, 0), a);
        a.tabs = {TTabStop{48, TTabAlignment::tbaLeft, TTabLeader::tblNone}};
        formatting.setParaAttributes(select(doc, 0, 0), a);
        QCOMPARE(formatting.paraAttributes(select(doc, 0, 0)).tabs, a.tabs);
        const QByteArray rtf = rtfOf(doc);
        // 48 pt is \tx960; a \tb would mean the old bar stop survived, and a \tleq would mean the
        // old double leader did.
        QVERIFY2(rtf.contains("\\ql\\tx960") && !rtf.contains("\\tb") && !rtf.contains("\\tleq"), rtf.constData());
    }

    void numberingOffTakesEveryParagraphOut()
    {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("one\ntwo"));
        TTextFormatting formatting(&doc);
        TParaAttributes a;
        a.numbering = TNumberingStyle::Bullet;
        formatting.setParaAttributes(select(doc, 0, 5), a);
        QVERIFY(doc.begin().textList());
        // Both paragraphs must join one QTextList rather than each getting its own, so numbering
        // runs on across them.
        QCOMPARE(doc.begin().textList(), doc.lastBlock().textList());
        a.numbering = TNumberingStyle::None;
        formatting.setParaAttributes(select(doc, 0, 5), a);
        // Setting None over the whole selection removes the list from every block it covers, not
        // only from the first.
        QVERIFY(!doc.begin().textList() && !doc.lastBlock().textList());
    }

    void wordAtTheCursorWithoutSelection()
    {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("plain words here"));
        TTextFormatting formatting(&doc);
        TCharAttributes bold;
        bold.style = TCharAttributes::Bold;
        // With no selection, setWordAttributes widens to the word around the caret: position 8 is
        // inside "words", which runs from 6 to 11.
        formatting.setWordAttributes(select(doc, 8, 0), bold); // inside "words"
        // Reading at 7, another point inside the same word, still sees the bold.
        QCOMPARE(formatting.wordAttributes(select(doc, 7, 0)).style & TCharAttributes::Bold, int(TCharAttributes::Bold));
        // The neighbouring "plain" (0+5) and the end of "here" (13+3) stay unbold, so the widening
        // stops at word boundaries.
        QCOMPARE(formatting.selAttributes(select(doc, 0, 5)).style & TCharAttributes::Bold, 0);
        QCOMPARE(formatting.selAttributes(select(doc, 13, 3)).style & TCharAttributes::Bold, 0);
        const QByteArray rtf = rtfOf(doc);
        QVERIFY2(rtf.contains("\\b words}") || rtf.contains("\\b words"), rtf.constData());
    }

    void underlineStylesAreKept_data()
    {
        QTest::addColumn<TUnderlineStyle>("underline");
        QTest::addColumn<QByteArray>("word");
        // Indexed by each style's partNumber, so the order must follow that numbering; an empty
        // entry means no underline control word may be written at all.
        const char *const words[] = {"",         "\\ul",        "\\ulw",     "\\uldb",      "\\uld",        "\\uldash",
                                     "\\uldashd", "\\uldashdd",  "\\ulwave",  "\\ulth",      "\\ulhair",     "\\ululdbwave",
                                     "\\ulhwave", "\\ulldash",   "\\ulthdash", "\\ulthdashd", "\\ulthdashdd", "\\ulthd",
                                     "\\ulthldash"};
        // One row per TUnderlineStyle value, named by its part number.
        for (TUnderlineStyle u : allValues<TUnderlineStyle>())
            QTest::addRow("%d", partNumber(u)) << u << QByteArray(words[partNumber(u)]);
    }

    void underlineStylesAreKept()
    {
        QFETCH(TUnderlineStyle, underline);
        QFETCH(QByteArray, word);
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("text"));
        TTextFormatting formatting(&doc);
        // Over an earlier type, as a second choice from the menu would be.
        QTextCharFormat thick;
        // Thick is applied first, so each row also checks that a later merge replaces the
        // underline kind instead of combining with it.
        formatqt::setUnderline(thick, TUnderlineStyle::Thick);
        formatting.mergeCurrentAttributes(select(doc, 0, 4), thick);
        QTextCharFormat f;
        formatqt::setUnderline(f, underline);
        formatting.mergeCurrentAttributes(select(doc, 0, 4), f);
        // Read at a caret, position 2, inside the underlined text.
        QCOMPARE(formatqt::underlineOf(formatting.currentAttributes(select(doc, 2, 0))), underline);
        // The style flag reports Underline for every kind except None.
        QCOMPARE(bool(formatting.selAttributes(select(doc, 0, 4)).style & TCharAttributes::Underline),
                 underline != TUnderlineStyle::None);
        const QByteArray rtf = rtfOf(doc);
        if (word.isEmpty())
            QVERIFY2(!rtf.contains("\\ul"), rtf.constData());
        else
            QVERIFY2(rtf.contains(word + ' ') || rtf.contains(word + '\\'), rtf.constData());
    }

    void documentDefaultAndTabWidth()
    {
        QTextDocument doc;
        TTextFormatting formatting(&doc);
        TCharAttributes a;
        a.name = QStringLiteral("Liberation Mono");
        a.size = 11;
        a.style = TCharAttributes::Italic;
        a.color = QColor(10, 20, 30);
        formatting.setDefAttributes(a);
        // defAttributes must return every field set above, not only the font family.
        const TCharAttributes back = formatting.defAttributes();
        QCOMPARE(back.name, a.name);
        QCOMPARE(back.size, 11.0);
        QCOMPARE(back.style, int(TCharAttributes::Italic));
        QCOMPARE(back.color, a.color);
        QCOMPARE(doc.defaultFont().family(), a.name);
        formatting.setDefaultTabWidth(36);
        QCOMPARE(formatting.defaultTabWidth(), 36.0);
        // 36 pt is half of the 72 points in an inch, so 48 device pixels at 96 dpi.
        QCOMPARE(doc.defaultTextOption().tabStopDistance(), 48.0); // half an inch at 96 dpi
    }
};

QTEST_MAIN(TestTextFormatting)
#include "tst_textformatting.moc"
