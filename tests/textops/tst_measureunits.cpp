/*
 * Tests unit conversions for the formatting dialogs and the paragraph fields built on them. The
 * units functions round halves to even, convert shown inches or centimetres to twips and points
 * and back, and read and list tab positions. TParaFields::of turns a paragraph's stored indents
 * into the shown left, first-line and right values. applyTo writes shown values back into a
 * paragraph, leaving attributes the fields do not hold alone.
 */
#include "editor/ParaAttributes.h"
#include "textops/MeasureUnits.h"
#include "textops/ParagraphFields.h"

#include <QtTest>

// Lengths of the formatting dialogs: centimetres and inches over points,
// halves to the even neighbour, tab positions kept to the twip.
class TestMeasureUnits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundEven_data();
    void roundEven();
    void twips_data();
    void twips();
    void shownUnits_data();
    void shownUnits();
    void tabPositions_data();
    void tabPositions();
    void paragraphShown_data();
    void paragraphShown();
    void paragraphTyped_data();
    void paragraphTyped();
};

void TestMeasureUnits::roundEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    // Halves go to the even neighbour on both sides of zero: 0.5 gives 0, 2.5 gives 2, -1.5 gives
    // -2. Anything past the half, even by 0.0001, rounds away from it.
    QTest::newRow("half down to even") << 0.5 << 0;
    QTest::newRow("half up to even") << 1.5 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("below half") << 2.4999 << 2;
    QTest::newRow("above half") << 2.5001 << 3;
    QTest::newRow("negative half") << -0.5 << 0;
    QTest::newRow("negative 1.5") << -1.5 << -2;
    QTest::newRow("negative 2.5") << -2.5 << -2;
    // A value a hair below 8.5 must round down to 8, so the half case is detected exactly rather
    // than within a tolerance.
    QTest::newRow("a hair below a half") << 8.5 - 1e-12 << 8;
}

void TestMeasureUnits::roundEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(units::roundEven(value), rounded);
}

void TestMeasureUnits::twips_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("shown");
    QTest::addColumn<int>("twips");
    // Each row gives a unit, a shown length and its twips at 1440 per inch; 2.54 cm is one inch
    // and so also 1440.
    QTest::newRow("1 inch") << int(units::Inches) << 1.0 << 1440;
    QTest::newRow("4.5 inches") << int(units::Inches) << 4.5 << 6480;
    QTest::newRow("2.54 cm") << int(units::Centimeters) << 2.54 << 1440;
    // 10 cm is 5669.29 twips.
    QTest::newRow("10 cm") << int(units::Centimeters) << 10.0 << 5669;
    // A twip and a half: 1.5 / 1440 inch, to the even 2.
    QTest::newRow("a half twip, inches") << int(units::Inches) << 1.5 / 1440 << 2;
}

void TestMeasureUnits::twips()
{
    QFETCH(int, unit);
    QFETCH(double, shown);
    QFETCH(int, twips);
    // Converting the twips back must land within half a twip of the shown value, the most that
    // rounding to a whole twip can lose.
    QCOMPARE(units::twips(shown, unit), twips);
    QVERIFY(qAbs(units::fromTwips(twips, unit) - shown) <= units::fromTwips(0.5, unit) + 1e-12);
}

void TestMeasureUnits::shownUnits_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("shown");
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("whole");
    QTest::addColumn<QString>("suffix");
    // Each row checks toPoints at 72 per inch and its inverse, wholePoints and the suffix. 0.01
    // inch is 0.72 pt, which wholePoints raises to 1. 1.5 cm is 42.52 pt, giving 43.
    QTest::newRow("inch") << units::Inches << 1.0 << 72.0 << 72 << QStringLiteral("''");
    QTest::newRow("quarter inch") << units::Inches << 0.25 << 18.0 << 18 << QStringLiteral("''");
    QTest::newRow("0.01 inch") << units::Inches << 0.01 << 0.72 << 1 << QStringLiteral("''");
    QTest::newRow("centimetre") << units::Centimeters << 1.0 << 72 / 2.54 << 28 << QStringLiteral(" cm");
    QTest::newRow("2.54 cm") << units::Centimeters << 2.54 << 72.0 << 72 << QStringLiteral(" cm");
    QTest::newRow("0.3175 cm is 9 pt") << units::Centimeters << 0.3175 << 9.0 << 9 << QStringLiteral(" cm");
    QTest::newRow("1.5 cm") << units::Centimeters << 1.5 << 1.5 * 72 / 2.54 << 43 << QStringLiteral(" cm");
    // Unit 7 is neither Inches nor Centimeters, and it gets the centimetre conversion and the "
    // cm" suffix.
    QTest::newRow("unknown unit is metric") << 7 << 1.0 << 72 / 2.54 << 28 << QStringLiteral(" cm");
}

void TestMeasureUnits::shownUnits()
{
    QFETCH(int, unit);
    QFETCH(double, shown);
    QFETCH(double, points);
    QFETCH(int, whole);
    QFETCH(QString, suffix);
    QVERIFY(qAbs(units::toPoints(shown, unit) - points) < 1e-6);
    QVERIFY(qAbs(units::toUnits(points, unit) - shown) < 1e-9);
    QCOMPARE(units::wholePoints(units::toPoints(shown, unit)), whole);
    QCOMPARE(units::suffix(unit), suffix);
}

void TestMeasureUnits::tabPositions_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("listed");
    // Each row gives the unit, the text typed for a tab, the points it must become, and the text
    // listed back with two decimals.
    QTest::newRow("half inch") << units::Inches << QStringLiteral("0.50") << 36.0 << QStringLiteral("0.50");
    // 1.23 in is 1771.2 twips, kept as 1771 twips, which is 88.55 pt. The tab is held to the twip,
    // not rounded to whole points.
    QTest::newRow("kept to the twip") << units::Inches << QStringLiteral("1.23") << 88.55 << QStringLiteral("1.23");
    QTest::newRow("not whole points") << units::Inches << QStringLiteral("0.01") << 0.7 << QStringLiteral("0.01");
    // 1 cm is 566.93 twips, giving 567, or 28.35 pt; 2.5 cm is 1417.32 twips, giving 1417, or
    // 70.85 pt.
    QTest::newRow("centimetre") << units::Centimeters << QStringLiteral("1") << 28.35 << QStringLiteral("1.00");
    QTest::newRow("2.5 cm") << units::Centimeters << QStringLiteral("2.5") << 70.85 << QStringLiteral("2.50");
    QTest::newRow("ten inches") << units::Inches << QStringLiteral("10") << 720.0 << QStringLiteral("10.00");
    QTest::newRow("spaces around") << units::Inches << QStringLiteral(" 2 ") << 144.0 << QStringLiteral("2.00");
}

void TestMeasureUnits::tabPositions()
{
    QFETCH(int, unit);
    QFETCH(QString, typed);
    QFETCH(double, points);
    QFETCH(QString, listed);
    // The value starts at -1, so a successful read has to overwrite it.
    double value = -1;
    QVERIFY(units::readTabText(typed, &value));
    const double tab = units::tabPoints(value, unit);
    QVERIFY2(qAbs(tab - points) < 1e-9, qPrintable(QString::number(tab, 'g', 12)));
    // Twenty twips make a point, so rounding tab × 20 and dividing back leaves the tab unchanged
    // only when it is a whole number of twips.
    QCOMPARE(units::roundEven(tab * 20) / 20.0, tab); // a whole number of twips
    QCOMPARE(units::tabText(tab, unit), listed);
    QVERIFY(units::tabText(0.5, unit).size() >= 4);
    double untouched = 5;
    // Each bad text must be refused without touching the output: empty text, letters, a decimal
    // comma, trailing characters, and nan or inf.
    for (const char *bad : {"", "abc", "1,5", "1.5x", "nan", "inf"}) {
        QVERIFY2(!units::readTabText(QLatin1String(bad), &untouched), bad);
        QCOMPARE(untouched, 5.0);
    }
}

void TestMeasureUnits::paragraphShown_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("start"); // S
    QTest::addColumn<double>("offset"); // O
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("rightShown");
    // Each row gives stored S and O and a right indent in points, then the expected shown left,
    // first-line and right values. Left is S + O and first is -O: S 36 and O -18 give left 18 pt =
    // 0.25 in and first 18 pt = 0.25 in, and a right indent of 9 pt shows as 0.125 in.
    QTest::newRow("S 36 O -18 in inches") << units::Inches << 36.0 << -18.0 << 9.0 << 0.25 << 0.25 << 0.125;
    QTest::newRow("hanging in inches") << units::Inches << 0.0 << 18.0 << 0.0 << 0.25 << -0.25 << 0.0;
    QTest::newRow("S 72 in centimetres") << units::Centimeters << 72.0 << 0.0 << 72.0 << 2.54 << 0.0 << 2.54;
}

void TestMeasureUnits::paragraphShown()
{
    QFETCH(int, unit);
    QFETCH(double, start);
    QFETCH(double, offset);
    QFETCH(double, right);
    TParaAttributes p;
    p.firstIndent = start;
    p.leftIndent = offset;
    p.rightIndent = right;
    p.spaceBefore = 6;
    p.lineSpacingRule = TLineSpacingRule::Exactly;
    p.lineSpacing = 14;
    // Spacing before, the line spacing rule and its amount pass through unchanged.
    const TParaFields f = TParaFields::of(p, unit);
    QTEST(f.left, "left");
    QTEST(f.first, "first");
    QTEST(f.right, "rightShown");
    QCOMPARE(f.before, 6);
    QCOMPARE(f.rule, TLineSpacingRule::Exactly);
    QCOMPARE(f.spacing, 14);
    // Written back untouched, the paragraph stays as it was.
    TParaAttributes back = p;
    // Applying the unedited fields must give back S, O and the right indent exactly, so an
    // untouched round trip does not change the paragraph.
    f.applyTo(back, unit);
    QCOMPARE(back.firstIndent, start);
    QCOMPARE(back.leftIndent, offset);
    QCOMPARE(back.rightIndent, right);
}

void TestMeasureUnits::paragraphTyped_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("rightPoints");
    // Shown left L, first F and right R become start = L + F and offset = -F in points. With L 0.5
    // in and F 0.25 in, start is 54 pt and offset -18 pt. A hanging 0.25 in gives start 0 and
    // offset 18.
    QTest::newRow("hanging 0.25 inch") << units::Inches << 0.25 << -0.25 << 0.0 << 0.0 << 18.0 << 0.0;
    QTest::newRow("first line in") << units::Inches << 0.5 << 0.25 << 1.0 << 54.0 << -18.0 << 72.0;
    QTest::newRow("one centimetre") << units::Centimeters << 1.0 << 0.0 << 1.0 << 28.0 << 0.0 << 28.0;
    // 56.69 + 14.17 = 70.87 → 71; 56.69 − 71 = −14.31 → −14.
    QTest::newRow("centimetres each rounded") << units::Centimeters << 2.0 << 0.5 << 0.5 << 71.0 << -14.0 << 14.0;
    // 1 cm - 0.5 cm is 14.17 pt for the start and 14.17 pt for the offset, each rounded to 14.
    QTest::newRow("centimetre hanging") << units::Centimeters << 1.0 << -0.5 << 0.0 << 14.0 << 14.0 << 0.0;
}

void TestMeasureUnits::paragraphTyped()
{
    QFETCH(int, unit);
    TParaFields f;
    QFETCH(double, left);
    QFETCH(double, first);
    QFETCH(double, right);
    f.left = left;
    f.first = first;
    f.right = right;
    // Alignment, the spacing rule and its amount are written through as set.
    f.alignment = TParaAlignment::Justify;
    f.rule = TLineSpacingRule::Multiple;
    f.spacing = 2;
    TParaAttributes p;
    // A tab stop and bullet numbering are set beforehand so the checks after applyTo can see they
    // survive.
    p.tabs = {TTabStop{36, TTabAlignment::tbaRight, TTabLeader::tblDotted}};
    p.numbering = TNumberingStyle::Bullet;
    f.applyTo(p, unit);
    QTEST(p.firstIndent, "start");
    QTEST(p.leftIndent, "offset");
    QTEST(p.rightIndent, "rightPoints");
    QCOMPARE(p.alignment, TParaAlignment::Justify);
    QCOMPARE(p.lineSpacingRule, TLineSpacingRule::Multiple);
    QCOMPARE(p.lineSpacing, 2.0);
    // What the dialog does not show stays.
    QCOMPARE(p.tabs.size(), 1);
    QCOMPARE(p.numbering, TNumberingStyle::Bullet);
}

QTEST_MAIN(TestMeasureUnits)
#include "tst_measureunits.moc"
