#include "textops/CharacterMap.h"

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
};

void TestCharacterMap::gridRunsFromSpaceTo255()
{
    QCOMPARE(charmap::codeAt(0, 0), 32);
    QCOMPARE(charmap::character(charmap::codeAt(0, 0)), QStringLiteral(" "));
    QCOMPARE(charmap::codeAt(charmap::Rows - 1, charmap::Columns - 1), 255);
    QCOMPARE(charmap::character(255), QStringLiteral("\u00FF"));
    // The western code page's characters above 127.
    QCOMPARE(charmap::character(151), QStringLiteral("\u2014"));
    QCOMPARE(charmap::character(128), QStringLiteral("\u20AC"));
    QCOMPARE(charmap::keystroke(169), QStringLiteral("Keystroke: Alt+0169"));
}

void TestCharacterMap::specialSymbols()
{
    const auto list = charmap::specials();
    QCOMPARE(list.size(), size_t(18));
    QCOMPARE(QLatin1String(list[0].description), QLatin1String("Long Dash"));
    QCOMPARE(QLatin1String(list[0].hotKey), QLatin1String("Ctrl+Alt+-"));
    QCOMPARE(list[2].code, charmap::NonbreakingHyphen);
    QCOMPARE(QLatin1String(list[17].description), QLatin1String("Right Crossover Quote"));
    QCOMPARE(list[17].code, 147);
    QCOMPARE(charmap::shownSymbol(173), QStringLiteral("\u00AC"));
    QCOMPARE(charmap::shownSymbol(160), QStringLiteral("\u00B0"));
    QCOMPARE(charmap::shownSymbol(charmap::NonbreakingHyphen), QStringLiteral("-"));
    QCOMPARE(charmap::character(charmap::NonbreakingHyphen), QStringLiteral("\u2011"));
}

void TestCharacterMap::htmlForm_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("html");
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
    QTest::newRow("nonbreaking hyphen") << int(charmap::NonbreakingHyphen) << "&#8209;";
}

void TestCharacterMap::htmlForm()
{
    QFETCH(int, code);
    QFETCH(QString, html);
    QCOMPARE(charmap::htmlForm(code), html);
}

QTEST_GUILESS_MAIN(TestCharacterMap)
#include "tst_charactermap.moc"
