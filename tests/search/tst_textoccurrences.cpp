#include "search/OccurrenceFinder.h"
#include "search/SearchHistory.h"
#include "search/SearchThread.h"
#include "search/TextOccurrences.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

using namespace textoccurrences;

// The matching of Find in Files: every occurrence, in ascending order, by
// case and whole words, against the general string search as reference.
class TestTextOccurrences : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void occurrences_data();
    void occurrences();
    void agreesWithTheGeneralSearch_data();
    void agreesWithTheGeneralSearch();
    void narrowTexts_data();
    void narrowTexts();
    void finderAgreesOnNarrowAndWideTexts_data();
    void finderAgreesOnNarrowAndWideTexts();
    void history_data();
    void history();
    void threadHandsOverEveryRowInOrder();

private:
    static QList<int> all(const QString &text, const QString &typed, quint8 options)
    {
        QList<int> at;
        const QString needle = needleOf(typed);
        for (qsizetype i = next(text, needle, options, 0); i >= 0; i = next(text, needle, options, i + 1))
            at << int(i);
        return at;
    }
    static QList<int> found(const TSearchText &text, const QString &typed, quint8 options)
    {
        QList<int> at;
        TOccurrenceFinder(typed, options).each(text, [&](qsizetype i) {
            at << int(i);
            return true;
        });
        return at;
    }
};

void TestTextOccurrences::occurrences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("options");
    QTest::addColumn<QList<int>>("expected");
    const QString br(QChar::ParagraphSeparator);
    QTest::newRow("any case") << "word Word WORD wOrD" << "Word" << 0 << QList<int>{0, 5, 10, 15};
    QTest::newRow("case sensitive") << "word Word WORD" << "Word" << int(CaseSensitive) << QList<int>{5};
    QTest::newRow("inside a word") << "concatenate cat" << "cat" << 0 << QList<int>{3, 12};
    QTest::newRow("whole words only") << "concatenate cat cat_ cat." << "cat" << int(WholeWordsOnly) << QList<int>{12, 21};
    QTest::newRow("overlapping") << "aaa" << "aa" << 0 << QList<int>{0, 1};
    QTest::newRow("a line break typed as CR LF") << "ab" + br + "cd" << "b\r\nc" << 0 << QList<int>{1};
    QTest::newRow("a line break typed as LF") << "ab" + br + "cd" << "b\nc" << 0 << QList<int>{1};
    QTest::newRow("past a paragraph break") << "x" + br + "cat" << "cat" << 0 << QList<int>{2};
    QTest::newRow("non-ASCII without case") << QStringLiteral("Straße STRASSE straße") << QStringLiteral("STRAßE") << 0
                                            << QList<int>{0, 15};
    QTest::newRow("Cyrillic without case") << QStringLiteral("Русский русский") << QStringLiteral("РУССКИЙ") << 0
                                           << QList<int>{0, 8};
    QTest::newRow("ASCII needle, Kelvin sign in the text") << QStringLiteral("\u212Aelvin kelvin") << "KELVIN" << 0
                                                           << QList<int>{0, 7};
    QTest::newRow("nothing") << "abc" << "x" << 0 << QList<int>{};
    QTest::newRow("empty needle") << "abc" << "" << 0 << QList<int>{};
    QTest::newRow("needle longer than text") << "ab" << "abc" << 0 << QList<int>{};
    QTest::newRow("at the very end of a long text") << QString(100, u'x') + "end" << "END" << 0 << QList<int>{100};
}

void TestTextOccurrences::occurrences()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(int, options);
    QFETCH(QList<int>, expected);
    QCOMPARE(all(text, needle, quint8(options)), expected);
    // The same through the finder, on the text as a search keeps it and kept wide.
    QCOMPARE(found(TSearchText(text), needle, quint8(options)), expected);
    QCOMPARE(found(TSearchText::wide(text), needle, quint8(options)), expected);
}

void TestTextOccurrences::agreesWithTheGeneralSearch_data()
{
    QTest::addColumn<int>("options");
    QTest::newRow("any case") << 0;
    QTest::newRow("case sensitive") << int(CaseSensitive);
}

// Random texts over a small alphabet with capitals, non-ASCII letters and
// paragraph breaks, so that candidates fall on every lane of a block.
void TestTextOccurrences::agreesWithTheGeneralSearch()
{
    QFETCH(int, options);
    const Qt::CaseSensitivity cs = (options & CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString alphabet = QStringLiteral("abAB_ ßäÄ\u2029-");
    QRandomGenerator rng(23);
    for (int round = 0; round < 400; ++round) {
        QString text, needle;
        const int length = rng.bounded(0, 90);
        for (int i = 0; i < length; ++i)
            text += alphabet[rng.bounded(int(alphabet.size()))];
        const int n = rng.bounded(1, 5);
        for (int i = 0; i < n; ++i)
            needle += alphabet[rng.bounded(int(alphabet.size()))];
        QList<int> expected;
        for (qsizetype i = text.indexOf(needle, 0, cs); i >= 0; i = text.indexOf(needle, i + 1, cs))
            expected << int(i);
        QCOMPARE(all(text, needle, quint8(options)), expected);
    }
}

void TestTextOccurrences::narrowTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("narrow");
    QString many;
    for (char16_t c = 0x400; c < 0x400 + 0x80; ++c)
        many += QChar(c);
    QTest::newRow("ASCII") << "plain text" << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("accents, Cyrillic, CJK and the editor's marks")
        << QStringLiteral("café Русский 日本語  ﷐﷑￼") << true;
    QTest::newRow("128 characters beyond ASCII") << many + many << true;
    QTest::newRow("129 characters beyond ASCII") << many + QStringLiteral("é") << false;
    QTest::newRow("a character beyond the first 65536") << QStringLiteral("smile 😀") << false;
}

// Most texts are kept a byte a character, and come back the same.
void TestTextOccurrences::narrowTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, narrow);
    const TSearchText kept(text);
    QCOMPARE(kept.isNarrow(), narrow);
    QCOMPARE(kept.size(), text.size());
    QCOMPARE(kept.toString(), text);
}

void TestTextOccurrences::finderAgreesOnNarrowAndWideTexts_data()
{
    QTest::addColumn<QString>("alphabet");
    QTest::addColumn<int>("options");
    // Letters whose cases are more than two (Kelvin sign, long s, final
    // sigma, theta symbol, the Angstrom sign), the micro sign that folds to
    // a Greek letter, ß with its capital, and characters no byte stands for.
    const QString alphabet =
        QStringLiteral("aAkKsS Kſ_σςΣθϑΘϴåÅÅµμ"
                       "Μßẞ -1");
    const QString withPairs = alphabet + QStringLiteral("😀𐐀𐐨");
    for (int options : {0, int(CaseSensitive), int(WholeWordsOnly), int(CaseSensitive | WholeWordsOnly)}) {
        QTest::addRow("narrow texts, options %d", options) << alphabet << options;
        QTest::addRow("wide texts, options %d", options) << withPairs << options;
    }
}

// Random texts and search texts: the finder finds what the general string
// search finds, whether the text was kept narrow or not, and whatever the
// search text holds (characters the text lacks, other cases of them).
void TestTextOccurrences::finderAgreesOnNarrowAndWideTexts()
{
    QFETCH(QString, alphabet);
    QFETCH(int, options);
    const Qt::CaseSensitivity cs = (options & CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    QRandomGenerator rng(quint32(29 + options));
    QList<QChar> letters;
    for (QChar c : alphabet)
        if (!c.isLowSurrogate())
            letters << c;
    auto pick = [&](QString &into) {
        const qsizetype i = alphabet.indexOf(letters[rng.bounded(int(letters.size()))]);
        into += alphabet.mid(i, alphabet[i].isHighSurrogate() ? 2 : 1);
    };
    for (int round = 0; round < 600; ++round) {
        QString text, needle;
        const int length = rng.bounded(0, 120);
        for (int i = 0; i < length; ++i)
            pick(text);
        const int n = rng.bounded(1, 5);
        for (int i = 0; i < n; ++i)
            pick(needle);
        QList<int> expected;
        for (qsizetype i = text.indexOf(needle, 0, cs); i >= 0; i = text.indexOf(needle, i + 1, cs)) {
            const bool whole = (i == 0 || !isWordChar(text[i - 1]))
                && (i + needle.size() == text.size() || !isWordChar(text[i + needle.size()]));
            if (!(options & WholeWordsOnly) || whole)
                expected << int(i);
        }
        const TSearchText kept(text);
        QCOMPARE(kept.isNarrow(), !text.contains(QChar(0xD83D)) && !text.contains(QChar(0xD801)));
        QCOMPARE(found(kept, needle, quint8(options)), expected);
        QCOMPARE(found(TSearchText::wide(text), needle, quint8(options)), expected);
    }
}

void TestTextOccurrences::history_data()
{
    QTest::addColumn<QStringList>("searches");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a part of an earlier entry") << QStringList{"abc", "ab"} << QStringList{"abc"};
    QTest::newRow("a new text") << QStringList{"abc", "xyz"} << QStringList{"abc", "xyz"};
    QTest::newRow("the same again") << QStringList{"abc", "abc"} << QStringList{"abc"};
    QTest::newRow("another case") << QStringList{"abc", "ABC"} << QStringList{"abc", "ABC"};
    QTest::newRow("across two entries") << QStringList{"ab", "cd", "b\ncd"} << QStringList{"ab", "cd"};
    QTest::newRow("a longer text holding an entry") << QStringList{"ab", "abc"} << QStringList{"ab", "abc"};
}

void TestTextOccurrences::history()
{
    QFETCH(QStringList, searches);
    QFETCH(QStringList, expected);
    QStringList entries;
    for (const QString &s : searches)
        searchhistory::add(entries, s);
    QCOMPARE(entries, expected);
}

void TestTextOccurrences::threadHandsOverEveryRowInOrder()
{
    // More rows than one batch holds, in two documents.
    const QString big = QString("ab ").repeated(TSearchThread::kBatchRows + 10);
    TSearchThread thread(QStringLiteral("AB"), 0, {{big}, {QStringLiteral("xab")}});
    QList<TSearchRow> rows;
    QObject receiver;
    connect(&thread, &TSearchThread::rowsFound, &receiver, [&](const QList<TSearchRow> &batch) { rows += batch; },
            Qt::BlockingQueuedConnection);
    QSignalSpy finished(&thread, &QThread::finished);
    thread.start();
    QVERIFY(finished.wait(10000));
    QCoreApplication::processEvents();
    QCOMPARE(rows.size(), TSearchThread::kBatchRows + 11);
    for (int i = 0; i < TSearchThread::kBatchRows + 10; ++i)
        QCOMPARE(rows[i].position, 3 * i + 1);
    QCOMPARE(rows.last().document, 1);
    QCOMPARE(rows.last().position, 2);
}

QTEST_GUILESS_MAIN(TestTextOccurrences)
#include "tst_textoccurrences.moc"
