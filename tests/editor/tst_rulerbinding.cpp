/*
 * Tests the pure functions that convert between ruler pixels and paragraph points: the
 * pixels-per-point scale from zoom and dpi, the tick step, indents and tabs to ruler positions and
 * back, and the text-area edges at a given zoom. Zoom arrives as a numerator and denominator next
 * to a dpi, and each row computes its expected value inline so the arithmetic can be read from the
 * data.
 */
#include "editor/RulerBinding.h"

#include <QTest>

using namespace rulerbind;

class TestRulerBinding : public QObject
{
    Q_OBJECT
private slots:
    void pixelsPerPoint_data()
    {
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("den");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<double>("s");
        // The rows fit dpi / 72 × num / den with a zero numerator or denominator taken as one: 96
        // / 72 = 4/3, and 144 / 72 × 1/2 = 1.
        QTest::newRow("no zoom, 96 dpi") << 0 << 0 << 96 << 4.0 / 3.0;
        QTest::newRow("1/1") << 1 << 1 << 96 << 4.0 / 3.0;
        QTest::newRow("200%") << 2 << 1 << 96 << 8.0 / 3.0;
        QTest::newRow("50% at 144 dpi") << 1 << 2 << 144 << 1.0;
        // 0/4 becomes 1/4, and 4/3 × 1/4 = 1/3.
        QTest::newRow("zero numerator counts as one") << 0 << 4 << 96 << 1.0 / 3.0;
    }
    void pixelsPerPoint()
    {
        QFETCH(int, num);
        QFETCH(int, den);
        QFETCH(int, dpi);
        QFETCH(double, s);
        QVERIFY(qFuzzyCompare(rulerbind::pixelsPerPoint(num, den, dpi), s));
    }

    // A scale step is a quarter of the unit, so numbers stand a unit apart.
    void rulerStep_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("den");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<double>("step");
        // Unit 0 is centimetres: 96 px per inch / 2.54 gives pixels per centimetre, and a quarter
        // of that is one step.
        QTest::newRow("centimetres, no zoom") << 0 << 0 << 0 << 96 << 96 / 2.54 / 4;
        QTest::newRow("centimetres, 200%") << 0 << 2 << 1 << 96 << 2 * 96 / 2.54 / 4;
        QTest::newRow("inches, 100%") << 1 << 1 << 1 << 96 << 24.0;
        // 144 px per inch × 1/2 zoom / 4 = 18 px per step.
        QTest::newRow("inches, 50% at 144 dpi") << 1 << 1 << 2 << 144 << 18.0;
    }
    void rulerStep()
    {
        QFETCH(int, unit);
        QFETCH(int, num);
        QFETCH(int, den);
        QFETCH(int, dpi);
        QFETCH(double, step);
        QVERIFY(qFuzzyCompare(rulerbind::rulerStep(unit, num, den, dpi), step));
    }

    // What the ruler shows for a paragraph reads back as the same paragraph,
    // at any zoom, so refreshing the ruler never shifts an indent.
    void indentsRoundTrip_data()
    {
        QTest::addColumn<double>("s");
        QTest::newRow("100%") << rulerbind::pixelsPerPoint(1, 1, 96);
        QTest::newRow("175% at 120 dpi") << rulerbind::pixelsPerPoint(7, 4, 120);
        QTest::newRow("10%") << rulerbind::pixelsPerPoint(1, 10, 96);
    }
    void indentsRoundTrip()
    {
        QFETCH(double, s);
        // The first-line indent is negative, so this checks that a hanging first line still maps
        // to a left handle at or right of the frame's left edge.
        const TRulerFrame frame{800, 30, 20, 2, 3};
        const TIndentsPt paragraph{-18, 36, 12.5};
        const TIndentsPx px = toRuler(paragraph, s, frame);
        QVERIFY(px.left >= frame.leftEdge());
        const double first = firstFromRuler(px.first, s, frame);
        QVERIFY(qFuzzyCompare(first, paragraph.first));
        // leftFromRuler takes the first-line value already recovered, so the first indent has to
        // be read back before the left one.
        QVERIFY(qFuzzyCompare(leftFromRuler(px.left, first, s, frame), paragraph.left));
        QVERIFY(qFuzzyCompare(rightFromRuler(px.right, s, frame), paragraph.right));
        // A tab at 72 pt must come back as 72 after going to ruler pixels and back.
        QVERIFY(qFuzzyCompare(tabFromRuler(tabToRuler(72, s, frame), s, frame), 72.0));
    }

    void rulerPositionsAtHundredPercent()
    {
        const TRulerFrame frame{600, 30, 20, 1, 1};
        const TIndentsPx px = toRuler({0, 36, 18}, 4.0 / 3.0, frame);
        // With indent 0 the first-line handle sits at 31. The left handle is 36 pt × 4/3 = 48 px
        // further right, and the right handle 18 pt × 4/3 = 24 px left of 579.
        QCOMPARE(px.first, 31.0);
        QCOMPARE(px.left, 31.0 + 48.0);
        QCOMPARE(px.right, 600.0 - 21.0 - 24.0);
    }

    void formattingEdgesFollowTheZoom()
    {
        const TRulerFrame frame{600, 30, 20, 1, 1};
        const THorizontalRect at100 = formattingEdges(frame, 600, 1, 1);
        // At 100% the edges come back unscaled: the left at 30 and the right 22 pixels in from the
        // 600 width.
        QCOMPARE(at100.left, 30);
        QCOMPARE(at100.right, 600 - 22);
        const THorizontalRect at200 = formattingEdges(frame, 600, 2, 1);
        // At 200% both edges are halved from their 100% values: 30 / 2 = 15 and 578 / 2 = 289.
        QCOMPARE(at200.left, 15);
        QCOMPARE(at200.right, 289);
        // A 0/0 zoom gives the same left edge as 1/1.
        QCOMPARE(formattingEdges(frame, 600, 0, 0).left, 30);
    }
};

QTEST_GUILESS_MAIN(TestRulerBinding)
#include "tst_rulerbinding.moc"
