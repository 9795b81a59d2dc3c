/*
 * Reads every .rtf file of the shared corpus as one test row and requires each read to succeed
 * within ten seconds. Where a matching file exists under rtf-expected-txt, it also compares the
 * exported text with that file. Each compared file feeds m_compared and m_equal, and
 * cleanupTestCase turns those totals into a required share of at least 95 percent.
 */
#include "editor/PlainText.h"
#include "editor/RtfReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QtTest>

// The public RTF corpus: every file opens without a crash or a hang, and the
// text we extract equals LibreOffice's after white space is normalised.
class TestRtfCorpus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void file_data();
    void file();
    void cleanupTestCase();

private:
    QString m_dir;
    int m_compared = 0;
    int m_equal = 0;
};

namespace {

QString normalised(QString text)
{
    // Drops every U+FEFF wherever it occurs, then simplified() trims the ends and folds each run
    // of white space into one space, so "a\r\n  b " becomes "a b".
    text.remove(QChar(0xFEFF));
    return text.simplified();
}

// Files whose LibreOffice text differs from a correct reading, and why.
const QMap<QString, QString> &knownDifferences()
{
    // Keys are file names without the .rtf suffix, the form in which file() receives them.
    static const QMap<QString, QString> known = {
        {QStringLiteral("pandoc__table_nested_malformed_itap"),
         QStringLiteral("LibreOffice gives up on the malformed nesting and shows nothing; we keep the text")},
        {QStringLiteral("pandoc__unicode"),
         QStringLiteral("after an unpaired surrogate LibreOffice also drops the next letter of the text")},
    };
    return known;
}

} // namespace

void TestRtfCorpus::initTestCase()
{
    m_dir = QStringLiteral(QUILLORA_SHARED_DIR "/corpus");
    if (!QDir(m_dir + QStringLiteral("/rtf")).exists())
        QSKIP("the shared RTF corpus is not beside the repository");
}

void TestRtfCorpus::file_data()
{
    QTest::addColumn<QString>("name");
    const QStringList files = QDir(QStringLiteral(QUILLORA_SHARED_DIR "/corpus/rtf")).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        QTest::newRow(qPrintable(f)) << f.chopped(4);
}

void TestRtfCorpus::file()
{
    QFETCH(QString, name);
    QFile in(m_dir + QStringLiteral("/rtf/") + name + QStringLiteral(".rtf"));
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray rtf = in.readAll();

    QElapsedTimer timer;
    timer.start();
    QTextDocument doc;
    RtfReader reader;
    reader.setDefaultCodePage(1252);
    QVERIFY(reader.read(rtf, doc));
    QVERIFY2(timer.elapsed() < 10000, "reading took too long");

    QFile expectedFile(m_dir + QStringLiteral("/rtf-expected-txt/") + name + QStringLiteral(".txt"));
    // With no expected text, the file only has to read in time, and it counts in neither total.
    if (!expectedFile.open(QIODevice::ReadOnly))
        return;
    const QString expected = normalised(QString::fromUtf8(expectedFile.readAll()));
    const QString ours = normalised(plaintext::exportText(doc));
    ++m_compared;
    if (ours == expected)
        ++m_equal;
    if (knownDifferences().contains(name)) {
        // With Continue, the mismatch is logged as expected and the test goes on; a listed file
        // whose text does match fails as an unexpected pass.
        QEXPECT_FAIL("", qPrintable(knownDifferences().value(name)), Continue);
    }
    QCOMPARE(ours, expected);
}

void TestRtfCorpus::cleanupTestCase()
{
    // There is nothing to judge when no file had an expected text.
    if (m_compared == 0)
        return;
    qInfo("%d of %d corpus files give LibreOffice's text", m_equal, m_compared);
    // This is the integer form of 95 percent: 190 matches of 200 gives 19000 >= 19000 and passes,
    // while 189 fails.
    QVERIFY(m_equal * 100 >= m_compared * 95);
}

QTEST_MAIN(TestRtfCorpus)
#include "tst_rtfcorpus.moc"
