/*
 * Table-driven check of linkdetect::find. Each row gives a text and the link substrings expected,
 * in order. The test cuts each returned start/length range out of the text and compares the
 * pieces.
 */
#include "editor/LinkDetector.h"

#include <QtTest>

class TestLinkDetector : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void find_data();
    void find();
};

void TestLinkDetector::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("links");
    // The sentence's closing full stop is left out, while the dot inside the query is kept.
    QTest::newRow("web address, sentence full stop left out") << QStringLiteral("See http://example.org/a?b=1.")
                                                              << QStringList{"http://example.org/a?b=1"};
    QTest::newRow("mail address") << QStringLiteral("Write to mailto:ann@example.org, today")
                                  << QStringList{"mailto:ann@example.org"};
    QTest::newRow("www without a scheme, in brackets") << QStringLiteral("(www.example.org)")
                                                       << QStringList{"www.example.org"};
    QTest::newRow("www inside a word is none") << QStringLiteral("awww.example") << QStringList{};
    QTest::newRow("scheme in capitals") << QStringLiteral("HTTPS://EXAMPLE.ORG") << QStringList{"HTTPS://EXAMPLE.ORG"};
    QTest::newRow("two links") << QStringLiteral("ftp://h/p and file:///tmp/x.txt")
                               << QStringList{"ftp://h/p", "file:///tmp/x.txt"};
    QTest::newRow("no link") << QStringLiteral("http: is not one") << QStringList{};
}

void TestLinkDetector::find()
{
    QFETCH(QString, text);
    QFETCH(QStringList, links);
    QStringList got;
    // Each link is turned back into text with mid(start, length), so the test checks the reported
    // ranges themselves.
    for (const linkdetect::Link &l : linkdetect::find(text))
        got << text.mid(l.start, l.length);
    QCOMPARE(got, links);
}

QTEST_GUILESS_MAIN(TestLinkDetector)
#include "tst_linkdetector.moc"
