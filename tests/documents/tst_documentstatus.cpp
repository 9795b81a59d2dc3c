/*
 * Checks the docstatus text helpers behind the status panels and the menu captions. They cover
 * line and column text, undo and redo captions, load percentage, insert and modified panels, the
 * tab image number and the format chosen from a default extension. Each helper is a plain function
 * called with plain values.
 */
#include "documents/DocumentStatus.h"

#include <QTest>

using namespace docstatus;

class TestDocumentStatus : public QObject
{
    Q_OBJECT
private slots:
    void lineAndColumn_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        // Both numbers are right-aligned in fields three wide. A longer number widens its field
        // and is not cut.
        QTest::newRow("start of third line") << 3 << 1 << "Line:   3   Col:   1";
        QTest::newRow("three digits") << 120 << 45 << "Line: 120   Col:  45";
        QTest::newRow("wider than three") << 12345 << 1 << "Line: 12345   Col:   1";
    }
    void lineAndColumn()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, text);
        QCOMPARE(docstatus::lineAndColumn(line, column), text);
    }

    void undoCaptions()
    {
        QCOMPARE(undoCaption(1), QStringLiteral("&Undo typing"));
        QCOMPARE(redoCaption(1), QStringLiteral("&Redo typing"));
        // A count of 0 gives None in the caption.
        QCOMPARE(undoCaption(0), QStringLiteral("&Undo None"));
        QCOMPARE(undoName(3), QStringLiteral("drag and drop"));
        QCOMPARE(undoName(5), QStringLiteral("paste"));
        // Names are looked up by number, and any number outside the table, such as 6 or -1, gives
        // None.
        QCOMPARE(undoName(6), QStringLiteral("None"));
        QCOMPARE(undoName(-1), QStringLiteral("None"));
    }

    void panels()
    {
        // The percentage is rounded to the nearest whole number: 1 of 3 gives 33 and 2 of 3 gives
        // 67.
        QCOMPARE(loadProgress(1, 3), QStringLiteral("Complete 33%"));
        QCOMPARE(loadProgress(2, 3), QStringLiteral("Complete 67%"));
        // Totals above the 32-bit range still give 100. A zero total gives an empty string instead
        // of a division by zero.
        QCOMPARE(loadProgress(5'000'000'000LL, 5'000'000'000LL), QStringLiteral("Complete 100%"));
        QCOMPARE(loadProgress(10, 0), QString());
        QCOMPARE(insertPanel(true), QStringLiteral("Insert"));
        QCOMPARE(insertPanel(false), QStringLiteral("Overwrite"));
        QCOMPARE(modifiedPanel(true), QStringLiteral("Modified"));
        QCOMPARE(modifiedPanel(false), QString());
        QCOMPARE(documentTabImage(false), 105);
        QCOMPARE(documentTabImage(true), 106);
    }

    void formatFromDefaultExt_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<int>("format");
        QTest::newRow("rtf") << "rtf" << int(DocumentFormat::RTF);
        // Case is ignored when matching.
        QTest::newRow("RTF") << "RTF" << int(DocumentFormat::RTF);
        QTest::newRow("Etf") << "Etf" << int(DocumentFormat::ETF);
        QTest::newRow("doc") << "doc" << int(DocumentFormat::DOC);
        QTest::newRow("txt") << "txt" << int(DocumentFormat::TXT);
        QTest::newRow("unknown") << "odt" << int(DocumentFormat::TXT);
        // A leading dot, an unknown extension or an empty one all give plain text.
        QTest::newRow("with dot") << ".rtf" << int(DocumentFormat::TXT);
        QTest::newRow("empty") << "" << int(DocumentFormat::TXT);
    }
    void formatFromDefaultExt()
    {
        QFETCH(QString, ext);
        QFETCH(int, format);
        QCOMPARE(int(docstatus::formatFromDefaultExt(ext)), format);
    }
};

QTEST_GUILESS_MAIN(TestDocumentStatus)
#include "tst_documentstatus.moc"
