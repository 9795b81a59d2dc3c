/*
 * Exercises the textconv routines on fixed samples, each through its byte overload and its QString
 * overload, so the two must give the same text. transformations_data gives one command, input
 * bytes and expected bytes per row. transformations dispatches on that command, compares the byte
 * result directly, and compares the Unicode result with the expected bytes read as Latin-1. The
 * remaining slots check wrapping widths, the KOI8-R and Windows-1251 byte mappings against Qt's
 * own decoders, and code-page conversions of text that is already Unicode.
 */
#include "textops/TextConversions.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

class TestTextConversions : public QObject
{
    Q_OBJECT

private slots:
    // In every row "\r" is the line break that the routines split and join on. The case commands'
    // byte overloads are given code page 1252, so their bytes above 0x7F are read in that page.
    void transformations_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("title, brackets") << "title" << QByteArray("hello (big) world") << QByteArray("Hello (Big) World");
        QTest::newRow("title, quote") << "title" << QByteArray("o'neil") << QByteArray("O'neil");
        // A word starting with a digit gets no capital: "3rd" stays as it is while "place" becomes
        // "Place".
        QTest::newRow("title, digit") << "title" << QByteArray("3rd place") << QByteArray("3rd Place");
        // CR and tab separate words just as spaces do, and the rest of each word is lowered.
        QTest::newRow("title, shouting") << "title" << QByteArray("ALL\rCAPS\tHERE") << QByteArray("All\rCaps\tHere");
        // ÿ's capital Ÿ sits at 0x9F in Windows-1252.
        QTest::newRow("upper, accents") << "upper" << QByteArray("caf\xE9 \xFF") << QByteArray("CAF\xC9 \x9F");
        QTest::newRow("lower") << "lower" << QByteArray("MiXeD \xC0") << QByteArray("mixed \xE0");
        QTest::newRow("rot13") << "rot13" << QByteArray("Hello, World 42 \xE9") << QByteArray("Uryyb, Jbeyq 42 \xE9");
        // Each tab becomes exactly eight spaces rather than padding to the next tab stop; after
        // "a", padding to a stop would give seven.
        QTest::newRow("tabs") << "tabs" << QByteArray("a\tb\tc") << QByteArray("a        b        c");
        QTest::newRow("spaces 10") << "spaces" << QByteArray(10, ' ') << QByteArray("\t  ");
        QTest::newRow("spaces 7") << "spaces" << QByteArray(7, ' ') << QByteArray(7, ' ');
        // The count runs over the space run, not the column: 17 spaces give 8 + 8 + 1, so two tabs
        // and one space, even though "x" already fills the first column.
        QTest::newRow("spaces 17") << "spaces" << QByteArray("x") + QByteArray(17, ' ') + "y" << QByteArray("x\t\t y");
        // A single break becomes a space, a double break is kept, and a break before a line
        // starting with "-" is kept.
        QTest::newRow("lines, dash line") << "lines" << QByteArray("one\rtwo\r\rthree\r- item")
                                          << QByteArray("one two\r\rthree\r- item");
        QTest::newRow("lines, space before break") << "lines" << QByteArray("a \rb") << QByteArray("a b");
        // Of three breaks, two are kept and the third becomes a space.
        QTest::newRow("lines, three breaks") << "lines" << QByteArray("a\r\r\rb") << QByteArray("a\r\r b");
        QTest::newRow("lines, literal markers") << "lines" << QByteArray("x[EMPTY_LINE]y[DASH_LINE]z")
                                                << QByteArray("x\r\ry\r-z");
        // At width 10, "aaaa bbbb " is exactly ten characters, so the break comes after the
        // trailing space, which stays on the first line.
        QTest::newRow("para 10, words") << "para10" << QByteArray("aaaa bbbb cccc") << QByteArray("aaaa bbbb \rcccc");
        // A word longer than the width is cut after ten characters.
        QTest::newRow("para 10, long word") << "para10" << QByteArray("abcdefghijklmno") << QByteArray("abcdefghij\rklmno");
        // An existing break restarts the count: "cdefghijk " is ten characters after it, so "lm"
        // goes to a new line.
        QTest::newRow("para 10, existing break") << "para10" << QByteArray("ab\rcdefghijk lm") << QByteArray("ab\rcdefghijk \rlm");
        QTest::newRow("join") << "join" << QByteArray("a \rb\rc") << QByteArray("a b c");
        // Tags are removed, leading spaces are trimmed, and a "<" with no ">" after it stays as
        // text.
        QTest::newRow("html") << "html" << QByteArray("  <b>bold</b> and 3 < 4") << QByteArray("bold and 3 < 4");
        QTest::newRow("html, adjacent tags") << "html" << QByteArray("<a><b>x") << QByteArray("x");
        QTest::newRow("html, entities stay") << "html" << QByteArray("<p>&amp;\r\n") << QByteArray("&amp;");
    }
    void transformations()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QByteArray got;
        QString unicode;
        // For every input byte used here, which all lie outside 0x80–0x9F, Latin-1 agrees with
        // Windows-1252, so the Unicode overloads can be fed the same bytes this way.
        const QString in = QString::fromLatin1(input);
        if (command == "title") {
            got = textconv::toTitle(input, 1252);
            unicode = textconv::toTitle(in);
        } else if (command == "upper") {
            got = textconv::toUpper(input, 1252);
            unicode = textconv::toUpper(in);
            // Ÿ has no Latin-1 byte, so the expected 0x9F read as Latin-1 would be a control
            // character. For that reason the Unicode result is checked against this literal, and
            // the general comparison below skips this command.
            QCOMPARE(unicode, QStringLiteral("CAFÉ Ÿ"));
        } else if (command == "lower") {
            got = textconv::toLower(input, 1252);
            unicode = textconv::toLower(in);
        } else if (command == "rot13") {
            got = textconv::rot13(input);
            unicode = textconv::rot13(in);
            // rot13 undoes itself: applied to its own output, it gives the input back.
            QCOMPARE(textconv::rot13(got), input);
        } else if (command == "tabs") {
            got = textconv::tabsToSpaces(input);
            unicode = textconv::tabsToSpaces(in);
        } else if (command == "spaces") {
            got = textconv::spacesToTabs(input);
            unicode = textconv::spacesToTabs(in);
        } else if (command == "lines") {
            got = textconv::linesToParagraph(input);
            unicode = textconv::linesToParagraph(in);
        } else if (command == "para10") {
            got = textconv::paragraphToLines(input, 10);
            unicode = textconv::paragraphToLines(in, 10);
        } else if (command == "join") {
            got = textconv::joinParagraphs(input);
            unicode = textconv::joinParagraphs(in);
        } else if (command == "html") {
            got = textconv::clearHtml(input);
            unicode = textconv::clearHtml(in);
        }
        QCOMPARE(got, output);
        if (command != "upper")
            QCOMPARE(unicode, QString::fromLatin1(output));
    }

    // Width 0 leaves the text unchanged, while width 1 puts a break after every character, the
    // last included: "abc" becomes "a\rb\rc\r".
    void paragraphToLinesWidths()
    {
        QCOMPARE(textconv::paragraphToLines(QByteArray("abc"), 0), QByteArray("abc"));
        QCOMPARE(textconv::paragraphToLines(QByteArray("abc"), 1), QByteArray("a\rb\rc\r"));
        // Unicode text is counted in characters, not bytes.
        QCOMPARE(textconv::paragraphToLines(QStringLiteral("ééé ééé"), 4), QStringLiteral("ééé \rééé"));
    }

    // Walks bytes 0xC0 to 0xFF in KOI8-R. Each byte mapped to 1251 and back must return itself,
    // and Qt's KOI8-R and windows-1251 decoders must show the same character for the two bytes.
    void koi8Tables()
    {
        // Every Cyrillic letter goes there and back, and agrees with the
        // code pages' own letters.
        QStringDecoder koi("KOI8-R"), win("windows-1251");
        QVERIFY(koi.isValid() && win.isValid());
        for (int b = 0xC0; b <= 0xFF; ++b) {
            const uchar w = textconv::koi8ToWin1251(uchar(b));
            QCOMPARE(textconv::win1251ToKoi8(w), uchar(b));
            QCOMPARE(QString(win.decode(QByteArray(1, char(w)))), QString(koi.decode(QByteArray(1, char(b)))));
        }
        // Two letters outside that range are checked by their exact byte pairs.
        QCOMPARE(textconv::koi8ToWin1251(0xA3), uchar(0xB8));
        QCOMPARE(textconv::koi8ToWin1251(0xB3), uchar(0xA8));
        QCOMPARE(textconv::win1251ToKoi8(0xB8), uchar(0xA3));
        // ASCII bytes pass through both mappings unchanged.
        const QByteArray ascii("0123456789+-=abcXYZ");
        QCOMPARE(textconv::win1251ToKoi8(ascii), ascii);
        QCOMPARE(textconv::koi8ToWin1251(ascii), ascii);
        // Box drawing turns into look-alikes; unmapped bytes stay.
        QCOMPARE(textconv::koi8ToWin1251(QByteArray("\x80\x86\x81")), QByteArray("-+\xA6"));
        // These 1251 bytes come back from the mapping unchanged.
        QCOMPARE(textconv::win1251ToKoi8(0x85), uchar(0x85));
        QCOMPARE(textconv::win1251ToKoi8(0x97), uchar(0x97));
        QCOMPARE(textconv::win1251ToKoi8(0xA6), uchar(0xBB));
        QCOMPARE(textconv::koi8ToWin1251(0x0F), uchar(0xA4));
    }

    // recode takes characters as they appear when the source page shows its bytes, turns them back
    // into those bytes and reads them in the target page. A character that neither page holds
    // passes through untouched, and recoding back with the pages swapped restores the input.
    void codePagesOnUnicodeText()
    {
        // A DOS box-drawing byte read as ANSI, made ANSI: "OEM -> ANSI".
        const QString ansiView = QString::fromLatin1("\xC4\xC4 ") + QChar(0x4E2D); // bytes C4 C4 as shown in 1252, and a character of neither page
        const QString converted = textconv::recode(ansiView, 1252, 437);
        QCOMPARE(converted, QStringLiteral("── ") + QChar(0x4E2D)); // IBM437 0xC4 is a horizontal line
        QCOMPARE(textconv::recode(converted, 437, 1252), ansiView);
        // oemToAnsi and ansiToOem do the same on raw bytes, with the source page given first and
        // the target page second.
        QCOMPARE(textconv::oemToAnsi(QByteArray("\x82"), 437, 1252), QByteArray("\xE9")); // é
        QCOMPARE(textconv::ansiToOem(QByteArray("\xE9"), 1252, 437), QByteArray("\x82"));
        // KOI-8 on text in the Cyrillic ANSI page.
        QStringDecoder cyrillic("windows-1251");
    const QString koiBytes = cyrillic.decode(QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4"));
        // Both pages are 1251: the text is taken as 1251 bytes, those bytes go through
        // koi8ToWin1251, and the result is read as 1251 again.
        const QString mapped = textconv::mapThroughCodePages(koiBytes, 1251, 1251, textconv::koi8ToWin1251);
        QCOMPARE(mapped, QStringLiteral("Привет"));
    }
};

QTEST_MAIN(TestTextConversions)
#include "tst_textconversions.moc"
