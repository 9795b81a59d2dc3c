/*
 * Tests the plain-text helpers and the document loader's fallback. Table-driven rows check decode
 * and encode for each encoding mode, including the byte-order mark. Other tests split mixed line
 * endings into paragraphs, export them with CRLF, and let docstream::load choose RTF or text by
 * the content actually given.
 */
#include "editor/DocumentStreams.h"
#include "editor/PlainText.h"

#include <QTextDocument>
#include <QtTest>

class TestPlainText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void linesBecomeParagraphs();
    void fallbackBetweenFormats();
};

void TestPlainText::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9") << int(plaintext::Utf8) << QStringLiteral("caf\u00e9");
    // A UTF-8 mark at the start overrides the requested ANSI mode and is not kept in the text.
    QTest::newRow("UTF-8 mark wins over ANSI") << QByteArray("\xef\xbb\xbf\xc3\xa9") << int(plaintext::Ansi) << QStringLiteral("\u00e9");
    QTest::newRow("Unicode skips the mark") << QByteArray("\xff\xfe" "A\0\xe9\0", 6) << int(plaintext::Unicode) << QStringLiteral("A\u00e9");
    // The first two bytes are taken for the mark unread, as the editor's
    // Unicode mode does: a file without one loses its first character.
    QTest::newRow("Unicode without a mark loses a character") << QByteArray("A\0B\0", 4) << int(plaintext::Unicode) << QStringLiteral("B");
    // A single byte is all consumed as the two-byte mark, so nothing is left to decode.
    QTest::newRow("one byte in Unicode mode") << QByteArray("A") << int(plaintext::Unicode) << QString();
}

void TestPlainText::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, text);
    QCOMPARE(plaintext::decode(bytes, encoding), text);
}

void TestPlainText::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Unicode starts with FF FE") << QStringLiteral("A\u00e9") << int(plaintext::Unicode) << QByteArray("\xff\xfe" "A\0\xe9\0", 6);
    QTest::newRow("UTF-8 without a mark") << QStringLiteral("\u00e9") << int(plaintext::Utf8) << QByteArray("\xc3\xa9");
}

void TestPlainText::encode()
{
    QFETCH(QString, text);
    QFETCH(int, encoding);
    QFETCH(QByteArray, bytes);
    QCOMPARE(plaintext::encode(text, encoding), bytes);
}

void TestPlainText::linesBecomeParagraphs()
{
    QTextDocument doc;
    // CRLF, LF and CR each end a paragraph. The final CRLF adds a fifth, empty block.
    plaintext::importText(doc, QStringLiteral("a\r\nb\nc\rd\r\n"));
    QCOMPARE(doc.blockCount(), 5);
    // Export writes each paragraph end as CRLF, so the empty last block adds no extra line ending.
    QCOMPARE(plaintext::exportText(doc), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
    QCOMPARE(plaintext::documentText(doc), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
}

void TestPlainText::fallbackBetweenFormats()
{
    QTextDocument doc;
    // Asked for RTF, given text: read as text.
    docstream::LoadResult r = docstream::load(doc, "not rtf at all", docstream::Format::Rtf, plaintext::Utf8);
    // readAs reports the format actually used to read the bytes, not the one asked for.
    QVERIFY(r.ok);
    QCOMPARE(r.readAs, docstream::Format::Text);
    QCOMPARE(doc.toPlainText(), QStringLiteral("not rtf at all"));
    // Asked for text, given RTF: read as RTF.
    r = docstream::load(doc, "{\\rtf1 {\\b rich}}", docstream::Format::Text, plaintext::Utf8);
    QCOMPARE(r.readAs, docstream::Format::Rtf);
    // Loading again replaces the document's earlier text instead of appending to it.
    QCOMPARE(doc.toPlainText(), QStringLiteral("rich"));
}

QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"
