/*
 * Tests line sorting. Text is split on any line end, then filtered and sorted under
 * linesort::Options, and every kept line is written back followed by CR LF. By default lines are
 * trimmed and empty ones dropped. Options add duplicate removal, descending order, case
 * sensitivity, and filters on text a line contains or lacks. A progress callback given to filter
 * can stop the pass.
 */
#include "textops/LineSort.h"

#include <QTest>

class TestLineSort : public QObject
{
    Q_OBJECT

    static QString sorted(const QString &text, const linesort::Options &o)
    {
        QString out;
        linesort::run(text, o, &out);
        return out;
    }

private slots:
    void splitting()
    {
        QCOMPARE(linesort::splitLines("a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
        // A trailing line end adds no empty last line, while an empty line between two ends is
        // kept; empty input gives no lines at all.
        QCOMPARE(linesort::splitLines("a\r\n"), QStringList{"a"});
        QCOMPARE(linesort::splitLines("a\n\nb"), (QStringList{"a", "", "b"}));
        QCOMPARE(linesort::splitLines(""), QStringList());
    }

    void defaultsTrimAndDropEmptyLines()
    {
        // "b", an empty line and "a " give "a" and "b", each with a line end.
        QCOMPARE(sorted("b\r\n\r\na ", linesort::Options()), QStringLiteral("a\r\nb\r\n"));
        // A line of blanks is not empty when judged, but comes out empty.
        QCOMPARE(sorted("b\r   \ra", linesort::Options()), QStringLiteral("\r\na\r\nb\r\n"));
    }

    void options_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("result");
        // The option column names one setting: dups, desc, or contains: and lacks: followed by the
        // text the filter looks for.
        QTest::newRow("case-insensitive keeps both spellings") << "apple\nBanana\nApple" << "dups"
                                                              << "apple\r\nApple\r\nBanana\r\n";
        QTest::newRow("duplicates keep one") << "x\nx\nx\nx" << "dups" << "x\r\n";
        QTest::newRow("descending") << "a\nc\nb" << "desc" << "c\r\nb\r\na\r\n";
        QTest::newRow("contains") << "cat\ndog\ncar" << "contains:ca" << "dog\r\n";
        QTest::newRow("contains empty removes nothing") << "b\na" << "contains:" << "a\r\nb\r\n";
        QTest::newRow("doesn't contain") << "cat\ndog\ncar" << "lacks:ca" << "car\r\ncat\r\n";
        // With an empty search text, contains removes nothing, while doesn't-contain removes every
        // line.
        QTest::newRow("doesn't contain empty removes all") << "cat\ndog" << "lacks:" << "";
        // "a " and "a" differ before trimming, so both survive duplicate removal and both come out
        // as "a".
        QTest::newRow("duplicates judged before trimming") << "a \na" << "dups" << "a\r\na\r\n";
    }
    void options()
    {
        QFETCH(QString, text);
        QFETCH(QString, option);
        QFETCH(QString, result);
        linesort::Options o;
        if (option == "dups")
            o.removeDuplicates = true;
        if (option == "desc")
            o.descending = true;
        if (option.startsWith("contains:")) {
            o.removeIfContains = true;
            // mid(9) and mid(6) strip the "contains:" and "lacks:" prefixes, leaving only the
            // search text.
            o.contains = option.mid(9);
        }
        if (option.startsWith("lacks:")) {
            o.removeIfNotContains = true;
            o.notContains = option.mid(6);
        }
        const QString got = sorted(text, o);
        // Apple and apple compare equal when case is ignored, so the sort may leave them in either
        // order.
        if (QTest::currentDataTag() == QLatin1String("case-insensitive keeps both spellings")) {
            // Equal ignoring case: either order of the two apples is right.
            QVERIFY(got == result || got == QStringLiteral("Apple\r\napple\r\nBanana\r\n"));
            return;
        }
        QCOMPARE(got, result);
    }

    void caseSensitiveAndLocaleOrder()
    {
        linesort::Options o;
        o.caseSensitive = true;
        // The checks require only that the two a's come first and the two b's last, and that the
        // first two lines differ; which case comes first within a letter is left open.
        const QStringList lines = linesort::splitLines(sorted("b\nB\na\nA", o));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.first().toLower(), QStringLiteral("a"));
        QCOMPARE(lines.last().toLower(), QStringLiteral("b"));
        QVERIFY(lines[0] != lines[1]);
        // Long lists go through the two-thread path and stay sorted.
        QStringList many;
        // Multiplying by 7919 modulo 120000 scrambles the order. Zero-padding to six digits makes
        // string order match numeric order, so the neighbour check below is meaningful.
        for (int i = 0; i < 120000; ++i)
            many << QString::number((i * 7919) % 120000).rightJustified(6, QLatin1Char('0'));
        linesort::sort(many, linesort::Options());
        for (int i = 1; i < many.size(); ++i)
            QVERIFY(many[i - 1] <= many[i]);
    }

    void cancelStopsThePass()
    {
        QStringList lines;
        for (int i = 0; i < 1000; ++i)
            lines << QString::number(i);
        const QStringList before = lines;
        int calls = 0;
        // The callback returns false on its third call. filter then reports false and the list
        // must equal the copy taken before, so a stopped pass leaves nothing half-done.
        QVERIFY(!linesort::filter(lines, linesort::Options(), [&calls](int) { return ++calls < 3; }));
        QCOMPARE(lines, before);
    }
};

QTEST_MAIN(TestLineSort)
#include "tst_linesort.moc"
