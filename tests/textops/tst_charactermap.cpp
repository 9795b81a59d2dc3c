/*
 * Exercises both halves of the character picker. The single-byte side has a grid of codes, a table
 * of special symbols and HTML forms. The Unicode side has the block list, the blocks and
 * characters one font draws, name search, code text and HTML forms. Data-driven slots pair a _data
 * function that adds named rows with a body that fetches them by column name and runs once per
 * row.
 */
#include "textops/CharacterMap.h"
#include "textops/UnicodeBlocks.h"

#include <QtTest>

// What the Character Map offers, without its window: the grid's codes, the
// special symbols and the HTML forms.
class TestCharacterMap : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gridRunsFromSpaceTo255();
    void specialSymbols();
    void htmlForm_data();
    void htmlForm();
    void unicodeBlocks();
    void unicodeNames_data();
    void unicodeNames();
    void unicodeHtmlForm();
};

void TestCharacterMap::gridRunsFromSpaceTo255()
{
    // The first cell is the space, code 32, and the cell at the last row and last column is 255.
    QCOMPARE(charmap::codeAt(0, 0), 32);
    QCOMPARE(charmap::character(charmap::codeAt(0, 0)), QStringLiteral(" "));
    QCOMPARE(charmap::codeAt(charmap::Rows - 1, charmap::Columns - 1), 255);
    QCOMPARE(charmap::character(255), QStringLiteral("\u00FF"));
    // The western code page's characters above 127.
    QCOMPARE(charmap::character(151), QStringLiteral("\u2014"));
    QCOMPARE(charmap::character(128), QStringLiteral("\u20AC"));
    // For 169 the keystroke text carries a leading zero, Alt+0169, as typed on the numeric keypad.
    QCOMPARE(charmap::keystroke(169), QStringLiteral("Keystroke: Alt+0169"));
}

void TestCharacterMap::specialSymbols()
{
    const auto list = charmap::specials();
    // The list holds exactly 18 entries. Entry 0 is the long dash with its hot key, entry 2 holds
    // the nonbreaking hyphen's own code, and entry 17, the right crossover quote, uses code 147.
    QCOMPARE(list.size(), size_t(18));
    QCOMPARE(QLatin1String(list[0].description), QLatin1String("Long Dash"));
    QCOMPARE(QLatin1String(list[0].hotKey), QLatin1String("Ctrl+Alt+-"));
    QCOMPARE(list[2].code, charmap::NonbreakingHyphen);
    QCOMPARE(QLatin1String(list[17].description), QLatin1String("Right Crossover Quote"));
    QCOMPARE(list[17].code, 147);
    // The shown symbol can differ from the inserted character. 173 is drawn as the not sign and
    // 160 as the degree sign, and the nonbreaking hyphen shows as a plain hyphen but inserts
    // U+2011.
    QCOMPARE(charmap::shownSymbol(173), QStringLiteral("\u00AC"));
    QCOMPARE(charmap::shownSymbol(160), QStringLiteral("\u00B0"));
    QCOMPARE(charmap::shownSymbol(charmap::NonbreakingHyphen), QStringLiteral("-"));
    QCOMPARE(charmap::character(charmap::NonbreakingHyphen), QStringLiteral("\u2011"));
}

void TestCharacterMap::htmlForm_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("html");
    // Markup characters get named entities; 150, 151 and 153 get numeric references; several
    // Latin-1 codes get named entities. Plain characters such as A, or the ellipsis at 133, come
    // back as themselves.
    QTest::newRow("less than") << 60 << "&lt;";
    QTest::newRow("greater than") << 62 << "&gt;";
    QTest::newRow("ampersand") << 38 << "&amp;";
    QTest::newRow("quote") << 34 << "&quot;";
    QTest::newRow("long dash") << 151 << "&#151;";
    QTest::newRow("short dash") << 150 << "&#150;";
    QTest::newRow("trademark") << 153 << "&#153;";
    QTest::newRow("nonbreaking space") << 160 << "&nbsp;";
    QTest::newRow("copyright") << 169 << "&copy;";
    QTest::newRow("e acute") << 233 << "&eacute;";
    QTest::newRow("y diaeresis") << 255 << "&yuml;";
    QTest::newRow("letter") << 65 << "A";
    QTest::newRow("dots") << 133 << QStringLiteral("\u2026");
    // The nonbreaking hyphen is written with its Unicode number 8209 (0x2011), not with its grid
    // code.
    QTest::newRow("nonbreaking hyphen") << int(charmap::NonbreakingHyphen) << "&#8209;";
}

void TestCharacterMap::htmlForm()
{
    QFETCH(int, code);
    QFETCH(QString, html);
    QCOMPARE(charmap::htmlForm(code), html);
}

// The blocks in code order without gaps inside a block, the well-known
// ones where they belong, and a font drawing only some of them.
void TestCharacterMap::unicodeBlocks()
{
    const QList<unicodemap::Block> &all = unicodemap::blocks();
    // The loop requires each block to end before the next one starts, so the list is sorted and no
    // two blocks overlap.
    QVERIFY(all.size() > 250);
    for (qsizetype i = 1; i < all.size(); ++i)
        QVERIFY(all[i - 1].last < all[i].first);
    // Scans every block in turn and returns the name and hex range of the one that covers the
    // code, or none when no block does.
    auto block = [&](char32_t code) {
        for (const unicodemap::Block &b : all)
            if (b.first <= code && code <= b.last)
                return b.name + QStringLiteral(" %1-%2").arg(uint(b.first), 0, 16).arg(uint(b.last), 0, 16);
        return QStringLiteral("none");
    };
    QCOMPARE(block(0x41), QStringLiteral("Basic Latin 0-7f"));
    QCOMPARE(block(0xA9), QStringLiteral("Latin 1 Supplement 80-ff"));
    QCOMPARE(block(0x3B1), QStringLiteral("Greek And Coptic 370-3ff"));
    QCOMPARE(block(0x1F600), QStringLiteral("Emoticons 1f600-1f64f"));
    QCOMPARE(block(0xD800), QStringLiteral("none")); // surrogates are no characters

    // The font checks rely on this family resolving to DejaVu Sans. The drawn blocks must be a
    // proper subset of all blocks, with more than 20 of them.
    const QFont sans(QStringLiteral("DejaVu Sans"));
    const QList<unicodemap::Block> drawn = unicodemap::blocksIn(sans);
    QVERIFY(drawn.size() > 20 && drawn.size() < all.size());
    QCOMPARE(drawn.first().name, QStringLiteral("Basic Latin"));
    const QList<char32_t> basic = unicodemap::charactersIn(drawn.first(), sans);
    QCOMPARE(basic.first(), char32_t(0x20)); // the controls are left out
    QCOMPARE(basic.last(), char32_t(0x7E));
    // 0x20 to 0x7E inclusive is 95 codes, so the font draws the whole printable range of Basic
    // Latin with no gaps.
    QCOMPARE(basic.size(), 95);
}

void TestCharacterMap::unicodeNames_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<uint>("expected");
    QTest::addColumn<int>("atMost");
    // Each row gives the search words, a code that must be among the results, and an upper bound
    // on how many results may come back.
    QTest::newRow("one word") << "copyright" << 0xA9u << 8;
    QTest::newRow("words in any order") << "alpha small greek" << 0x3B1u << 40;
    QTest::newRow("capitals") << "SNOWMAN" << 0x2603u << 8;
    // A code comes first, before names that hold the same letters.
    QTest::newRow("code with U+") << "U+2116" << 0x2116u << 1;
    QTest::newRow("bare code") << "20ac" << 0x20ACu << 512;
    QTest::newRow("whole words first") << "cyrillic zhe" << 0x416u << 512;
}

void TestCharacterMap::unicodeNames()
{
    QFETCH(QString, words);
    QFETCH(uint, expected);
    QFETCH(int, atMost);
    const QList<char32_t> found = unicodemap::find(words);
    QVERIFY2(found.contains(char32_t(expected)), qPrintable(QString::number(found.size())));
    // Outside the any-order row, the expected code must be the first result, not merely present. A
    // failed contains check prints the result count.
    if (QTest::currentDataTag() != QByteArray("words in any order"))
        QCOMPARE(uint(found.first()), expected);
    QVERIFY(found.size() <= atMost);
    // Words matching no name give an empty list, and a second argument caps the result count, here
    // at exactly 10.
    QCOMPARE(unicodemap::find(QStringLiteral("no such character name")).size(), 0);
    QCOMPARE(unicodemap::find(QStringLiteral("letter"), 10).size(), 10);
    QCOMPARE(unicodemap::name(0xA9), QStringLiteral("COPYRIGHT SIGN"));
    // For 0xA9 the code text is U+ followed by four upper-case hex digits, zero-padded.
    QCOMPARE(unicodemap::codeText(0xA9), QStringLiteral("U+00A9"));
}

void TestCharacterMap::unicodeHtmlForm()
{
    // Named entities are used where one exists and decimal references otherwise, also above
    // U+FFFF: 0x1F600 becomes 128512. An ASCII letter is returned as itself.
    QCOMPARE(unicodemap::htmlForm(0xA9), QStringLiteral("&copy;"));
    QCOMPARE(unicodemap::htmlForm(0x3C), QStringLiteral("&lt;"));
    QCOMPARE(unicodemap::htmlForm(0x416), QStringLiteral("&#1046;"));
    QCOMPARE(unicodemap::htmlForm(0x1F600), QStringLiteral("&#128512;"));
    QCOMPARE(unicodemap::htmlForm(0x41), QStringLiteral("A"));
}

// Fonts need the GUI application (offscreen is enough).
QTEST_MAIN(TestCharacterMap)
#include "tst_charactermap.moc"
