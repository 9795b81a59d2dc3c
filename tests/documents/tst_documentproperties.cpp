/*
 * Checks the word and character counter, the property rows built from a document plus a Facts
 * record, and the list of date and time texts, all without opening a window. Counting tests pass
 * strings straight to textstats::count. Row tests fill a QTextDocument and a docprops::Facts by
 * hand, call docprops::rows, and read single rows back by their padded labels through the value
 * helper. The date list test runs once for each locale in its data table.
 */
#include "common/DateTimeList.h"
#include "documents/DocumentProperties.h"
#include "editor/DocumentStreams.h"
#include "editor/PlainText.h"
#include "textops/TextStatistics.h"

#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

// The Document Properties rows and the Date and Time list, without a window.
class TestDocumentProperties : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void counts_data();
    void counts();
    void rowsOfAnUntitledDocument();
    void rowsOfASavedSealedDocument();
    void dateTimeList_data();
    void dateTimeList();

private:
    // Finds a row by its exact label, including the spaces before and after it, and the first
    // match wins. A missing row gives the marker text, so a test can check that a row is absent by
    // comparing against that marker.
    static QString value(const docprops::Rows &rows, const char *property)
    {
        for (const auto &[p, v] : rows)
            if (p == QLatin1String(property))
                return v;
        return QStringLiteral("<no row>");
    }
};

void TestDocumentProperties::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("words");
    QTest::addColumn<qint64>("characters");
    QTest::addColumn<qint64>("withSpaces");
    // Commas and spaces split the words, giving three. Without spaces the characters are a, comma,
    // b and c, which makes 4. The full length also counts the three spaces, which makes 7.
    QTest::newRow("comma and two spaces") << "a, b  c" << 3LL << 4LL << 7LL;
    QTest::newRow("empty") << "" << 0LL << 0LL << 0LL;
    // CR and LF count as characters and are not taken off as spaces, so both counts are 3 + 2 + 3
    // = 8.
    QTest::newRow("line ends count as characters") << "one\r\ntwo" << 2LL << 8LL << 8LL;
    // Tab and comma split words, but semicolon, hyphen and full stop do not: a, b and c;d-e. make
    // three words. The tab stays in the count without spaces, so both counts are 10.
    QTest::newRow("tabs and commas separate, other marks do not") << "a\tb,c;d-e." << 3LL << 10LL << 10LL;
    // Spaces at either end make no empty words. The text is 8 long, and 4 without its spaces.
    QTest::newRow("leading and trailing spaces") << "  word  " << 1LL << 4LL << 8LL;
}

void TestDocumentProperties::counts()
{
    QFETCH(QString, text);
    QFETCH(qint64, words);
    QFETCH(qint64, characters);
    QFETCH(qint64, withSpaces);
    const textstats::Counts c = textstats::count(text);
    QCOMPARE(c.words, words);
    QCOMPARE(c.charactersWithoutSpaces(), characters);
    QCOMPARE(c.length, withSpaces);
}

void TestDocumentProperties::rowsOfAnUntitledDocument()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("a, b  c\nsecond line"));
    docprops::Facts f;
    f.path = QStringLiteral("Untitled");
    f.format = DocumentFormat::RTF;
    f.modified = true;
    // Lines and pages come from the facts and are shown as given. The rows do not count them from
    // the document.
    f.lines = 2;
    f.pages = 1;
    const docprops::Rows rows = docprops::rows(doc, f);
    QStringList properties;
    for (const auto &row : rows)
        properties += row.first;
    QCOMPARE(properties, (QStringList{" Path: ", " Name: ", " Type: ", " Objects: ", " File Size: ", " Saved: ",
                                      " Modified: ", " Total Lines: ", " Total Words: ", " Total Characters: ",
                                      " Total Characters and Spaces: ", " Total Pages: "}));
    // When the path is a bare name with no folder, both Path and Saved read as not saved, while
    // Name shows the bare name.
    QCOMPARE(value(rows, " Path: "), QStringLiteral("N/A (Not Saved)"));
    QCOMPARE(value(rows, " Name: "), QStringLiteral("Untitled"));
    QCOMPARE(value(rows, " Type: "), QStringLiteral("Rich Text Format"));
    QCOMPARE(value(rows, " Objects: "), QStringLiteral("No"));
    // What the editor would stream out as RTF, not a file's size.
    QCOMPARE(value(rows, " File Size: "),
             QString::number(docstream::save(doc, docstream::Format::Rtf, f.textEncoding).size()) + " bytes");
    QCOMPARE(value(rows, " Saved: "), QStringLiteral("N/A (Not Saved)"));
    QCOMPARE(value(rows, " Modified: "), QStringLiteral("Yes"));
    QCOMPARE(value(rows, " Total Lines: "), QStringLiteral("2"));
    // The words are a, b, c, second and line, which makes five.
    QCOMPARE(value(rows, " Total Words: "), QStringLiteral("5"));
    // 7 + CR LF + 11, of which 4 spaces.
    QCOMPARE(value(rows, " Total Characters: "), QStringLiteral("16"));
    QCOMPARE(value(rows, " Total Characters and Spaces: "), QStringLiteral("20"));
    QCOMPARE(value(rows, " Total Pages: "), QStringLiteral("1"));

    // A picture is an object.
    QTextCursor c(&doc);
    // The image goes in at the start of the document. The rows are built again from the changed
    // document, so the Objects row now reads Yes.
    c.insertImage(QStringLiteral("pic"));
    QCOMPARE(value(docprops::rows(doc, f), " Objects: "), QStringLiteral("Yes"));
}

void TestDocumentProperties::rowsOfASavedSealedDocument()
{
    // A real file on disk is written so that the Saved row has a timestamp to read.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("diary.etf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("sealed bytes");
    file.close();
    const QDateTime stamp(QDate(2026, 3, 7), QTime(9, 5));
    // QFileDevice::setFileTime works on an open file, so the file is reopened to set a known stamp
    // after writing.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();

    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Dear diary"));
    docprops::Facts f;
    f.path = path;
    f.format = DocumentFormat::ETF;
    // With etfMode set to 3, the Storage row reads compressed and encrypted.
    f.etfMode = 3;
    const docprops::Rows rows = docprops::rows(doc, f);
    // The Path row holds only the folder, ending in a slash. The file name goes in its own row.
    QCOMPARE(value(rows, " Path: "), dir.path() + u'/');
    QCOMPARE(value(rows, " Name: "), QStringLiteral("diary.etf"));
    QCOMPARE(value(rows, " Type: "), QStringLiteral("Enhanced Text Format"));
    QCOMPARE(value(rows, " Storage: "), QStringLiteral("Compressed and encrypted"));
    // The stamp set above is shown day first with dots, then two spaces, then an hour with no
    // leading zero.
    QCOMPARE(value(rows, " Saved: "), QStringLiteral("07.03.2026  9:05"));
    // Modified is never set in these facts, and the row reads No.
    QCOMPARE(value(rows, " Modified: "), QStringLiteral("No"));

    // For plain text, File Size is 10 bytes, the length of Dear diary. The 12 bytes written to
    // disk are not used. The Storage row is also gone for this format.
    f.format = DocumentFormat::TXT;
    QCOMPARE(value(docprops::rows(doc, f), " File Size: "), QStringLiteral("10 bytes"));
    QCOMPARE(value(docprops::rows(doc, f), " Storage: "), QStringLiteral("<no row>"));
}

void TestDocumentProperties::dateTimeList_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English (United States)") << "en_US";
    QTest::newRow("German") << "de_DE";
    QTest::newRow("Japanese") << "ja_JP";
    // The C locale runs alongside the named locales.
    QTest::newRow("C") << "C";
}

// Never the same text twice in a row; the date and time pair last; a day
// chosen keeps the time of day.
void TestDocumentProperties::dateTimeList()
{
    QFETCH(QString, locale);
    const QLocale l(locale);
    const QDateTime moment(QDate(2026, 12, 13), QTime(21, 7, 5));
    const QStringList list = datetimelist::entries(moment, l);
    // There must be at least four entries: the short date, the short time and the two date and
    // time pairs at the end.
    QVERIFY(list.size() >= 4);
    for (int i = 1; i < list.size(); ++i)
        QVERIFY2(list.at(i) != list.at(i - 1), qPrintable(list.join(u'|')));
    QCOMPARE(list.constFirst(), l.toString(moment.date(), QLocale::ShortFormat));
    QCOMPARE(list.at(list.size() - 2),
             l.toString(moment.date(), QLocale::ShortFormat) + u' ' + l.toString(moment.time(), QLocale::ShortFormat));
    QCOMPARE(list.constLast(),
             l.toString(moment.date(), QLocale::LongFormat) + u' ' + l.toString(moment.time(), QLocale::ShortFormat));
    QVERIFY(list.contains(l.toString(moment.time(), QLocale::ShortFormat)));
}

QTEST_GUILESS_MAIN(TestDocumentProperties)
#include "tst_documentproperties.moc"
