/*
 * Checks TTextSearch's Find Next, Replace and Replace All against a plain QTextDocument through a
 * shared cursor. A search keeps a series: it starts where the caret was, runs to one end of the
 * text, wraps to the other and stops with a not-found report on coming back to its start. The call
 * after that begins a new series. Fixture records the not-found and replace-count callbacks as
 * strings, so each test can compare what was reported as well as where the selection landed.
 */
#include "editor/TextSearch.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// Holds one document, a cursor on it and a search; doc is declared before cursor, so it already
// exists when the cursor is constructed on it.
struct Fixture
{
    QTextDocument doc;
    QTextCursor cursor{&doc};
    TTextSearch search;
    // Text of each callback, in call order.
    QStringList events;

    explicit Fixture(const QString &text)
    {
        doc.setPlainText(text);
        search.onTextNotFound = [this](const QString &t) { events << QStringLiteral("not found: ") + t; };
        search.onReplaceCount = [this](int n) { events << QStringLiteral("replaced %1").arg(n); };
    }
    void caret(int at) { cursor.setPosition(at); }
    // Selection as "start+length", the form the expected results use.
    QString selection() const
    {
        return QStringLiteral("%1+%2").arg(cursor.selectionStart()).arg(cursor.selectionEnd() - cursor.selectionStart());
    }
};

} // namespace

class TestTextSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findSeries_data();
    void findSeries();
    void replaceAllCountsTheSelection();
    void replaceAllWithAGrowingReplacement();
    void replaceAllFindsNothing();
    void replaceOne();
    void openingTheDialogStartsAnewSeries();
};

// Each row: text, caret, find text, options, and the selections (or "-" for
// a failed search) that consecutive Find Next commands give.
void TestTextSearch::findSeries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QStringList>("results");
    // Caret 5 lies after the first cat: matches at 8 and 16, a wrap to 0, and then the match at 8
    // would pass the start at 5, so the series ends in a failure.
    QTest::newRow("down to the end, wrap to the remembered start, then fail")
        << QStringLiteral("cat dog cat dog cat") << 5 << QStringLiteral("cat") << true << false << false
        << QStringList{"8+3", "16+3", "0+3", "-", "8+3"}; // a new series starts after the failure
    // Caret 10 is past the only "word", at 0: it is found after wrapping, and then the series has
    // nothing left.
    QTest::newRow("only before the caret: found after wrapping, then not found")
        << QStringLiteral("word and more text") << 10 << QStringLiteral("word") << true << false << false
        << QStringList{"0+4", "-"};
    // Searching up from 11, the first match is the cat that ends exactly at the caret, at 8.
    QTest::newRow("up to the start, wrap from the end")
        << QStringLiteral("cat dog cat dog cat") << 11 << QStringLiteral("cat") << false << false << false
        << QStringList{"8+3", "0+3", "16+3", "-"};
    QTest::newRow("case matters when asked") << QStringLiteral("Cat cat CAT") << 0 << QStringLiteral("CAT") << true
                                              << true << false << QStringList{"8+3", "-"};
    QTest::newRow("case ignored otherwise") << QStringLiteral("Cat cat CAT") << 0 << QStringLiteral("CAT") << true
                                             << false << false << QStringList{"0+3", "4+3", "8+3", "-"};
    // Only the cat at 7 counts: concat, cats and cat_ all have word characters touching the match,
    // and the underscore counts as one.
    QTest::newRow("whole words only") << QStringLiteral("concat cat cats cat_") << 0 << QStringLiteral("cat") << true
                                       << false << true << QStringList{"7+3", "-"};
    // Paragraph breaks are crossed: from 3 the next "one" is at 8 in the second paragraph, then 0
    // after wrapping.
    QTest::newRow("across paragraphs") << QStringLiteral("one\ntwo one\nthree") << 3 << QStringLiteral("one") << true
                                        << false << false << QStringList{"8+3", "0+3", "-"};
}

void TestTextSearch::findSeries()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, find);
    QFETCH(bool, down);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(QStringList, results);
    Fixture f(text);
    f.caret(caret);
    const TFindOptions options{matchCase, wholeWord, down};
    QStringList got;
    for (int i = 0; i < results.size(); ++i) {
        // The same search object serves every call, so series state carries from one Find Next to
        // the next.
        const bool found = f.search.findNext(f.cursor, find, options);
        got << (found ? f.selection() : QStringLiteral("-"));
    }
    QCOMPARE(got, results);
    // Each failure, and only a failure, must fire onTextNotFound exactly once.
    QCOMPARE(f.events.count(QStringLiteral("not found: ") + find), int(results.count(QStringLiteral("-"))));
}

void TestTextSearch::replaceAllCountsTheSelection()
{
    // The selection already equals the find text in another case: it is
    // replaced and counted too.
    Fixture f(QStringLiteral("Hello hello HELLO there"));
    f.cursor.setPosition(6);
    f.cursor.setPosition(11, QTextCursor::KeepAnchor);
    // Default options ignore case, so HeLLo matches all three spellings, including the one already
    // selected from 6 to 11.
    const int n = f.search.replaceAll(f.cursor, QStringLiteral("HeLLo"), QStringLiteral("bye"), TFindOptions{});
    QCOMPARE(n, 3);
    QCOMPARE(f.doc.toPlainText(), QStringLiteral("bye bye bye there"));
    // Replace All reports one total count and no not-found.
    QCOMPARE(f.events, QStringList{QStringLiteral("replaced 3")});
    // One undo takes the whole replacement back.
    f.doc.undo();
    // A single undo restores all three replacements.
    QCOMPARE(f.doc.toPlainText(), QStringLiteral("Hello hello HELLO there"));
}

void TestTextSearch::replaceAllWithAGrowingReplacement()
{
    // Replacing "a" by "aa" from the middle: the wrapped part ends where the
    // series began, although the text before it grew.
    Fixture f(QStringLiteral("a b a b a"));
    // Caret 4 is on the middle a: matches at 4 and 8, then a wrap to 0. Replacing at 4 shifts the
    // later text right, yet the wrapped part must still end at the series start; a start that did
    // not follow the edits would stop too early or too late, and 3 replacements are expected.
    f.caret(4);
    const int n = f.search.replaceAll(f.cursor, QStringLiteral("a"), QStringLiteral("aa"), TFindOptions{});
    QCOMPARE(n, 3);
    QCOMPARE(f.doc.toPlainText(), QStringLiteral("aa b aa b aa"));
}

void TestTextSearch::replaceAllFindsNothing()
{
    Fixture f(QStringLiteral("nothing here"));
    // With no match, the result is 0 and the report is not-found with the find text instead of a
    // count.
    QCOMPARE(f.search.replaceAll(f.cursor, QStringLiteral("zebra"), QStringLiteral("x"), TFindOptions{}), 0);
    QCOMPARE(f.events, QStringList{QStringLiteral("not found: zebra")});
}

void TestTextSearch::replaceOne()
{
    Fixture f(QStringLiteral("one two one two"));
    // The selection is not the find text: nothing replaced, the next match selected.
    QVERIFY(f.search.replace(f.cursor, QStringLiteral("two"), QStringLiteral("2"), TFindOptions{}));
    QCOMPARE(f.selection(), QStringLiteral("4+3"));
    // Now the selection matches, so it is replaced; the following "two" moves from 12 to 10
    // because "2" is two characters shorter than "two".
    QVERIFY(f.search.replace(f.cursor, QStringLiteral("two"), QStringLiteral("2"), TFindOptions{}));
    QCOMPARE(f.doc.toPlainText(), QStringLiteral("one 2 one two"));
    QCOMPARE(f.selection(), QStringLiteral("10+3"));
}

void TestTextSearch::openingTheDialogStartsAnewSeries()
{
    Fixture f(QStringLiteral("x y x"));
    f.caret(2);
    // Default options search down: from caret 2 the first x found is at 4, and the second call
    // wraps to 0.
    QVERIFY(f.search.findNext(f.cursor, QStringLiteral("x"), TFindOptions{}));
    QVERIFY(f.search.findNext(f.cursor, QStringLiteral("x"), TFindOptions{}));
    QCOMPARE(f.selection(), QStringLiteral("0+1")); // wrapped
    // Within the wrapped series nothing is left; a new series finds the next x.
    f.search.resetSeries();
    QVERIFY(!f.search.inSeries());
    // The new series starts from the current selection at 0+1 and finds the x at 4.
    QVERIFY(f.search.findNext(f.cursor, QStringLiteral("x"), TFindOptions{}));
    QCOMPARE(f.selection(), QStringLiteral("4+1"));
}

QTEST_GUILESS_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
