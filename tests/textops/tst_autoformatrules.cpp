/*
 * Checks two autoformat rules: how a paragraph's alignment and numbering decide its kind, and what
 * font size a heading gets against a reference size. Numbering makes a list item even when the
 * paragraph is centred; otherwise centred is a heading, left or justified is body, and right is
 * other.
 */
#include "textops/AutoformatRules.h"

#include <QTest>

class TestAutoformatRules : public QObject
{
    Q_OBJECT
private slots:
    void kinds()
    {
        using autoformat::Kind;
        using A = TParaAlignment;
        using N = TNumberingStyle;
        QCOMPARE(autoformat::kindOf(A::Left, N::None), Kind::Body);
        QCOMPARE(autoformat::kindOf(A::Justify, N::None), Kind::Body);
        QCOMPARE(autoformat::kindOf(A::Centre, N::None), Kind::Heading);
        QCOMPARE(autoformat::kindOf(A::Right, N::None), Kind::Other);
        QCOMPARE(autoformat::kindOf(A::Centre, N::Bullet), Kind::ListItem);
        QCOMPARE(autoformat::kindOf(A::Left, N::LowerRoman), Kind::ListItem);
    }
    void headingSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("reference");
        QTest::addColumn<int>("result");
        // The expected results are one and a half times the size, with halves going to the even
        // neighbour: 11 gives 16.5, kept at 16, and 13 gives 19.5, raised to 20. A size of 14
        // above its reference of 10 comes back unchanged.
        QTest::newRow("10 of 10") << 10 << 10 << 15;
        QTest::newRow("11 rounds to even 16") << 11 << 12 << 16;
        QTest::newRow("13 rounds to even 20") << 13 << 13 << 20;
        QTest::newRow("larger keeps its size") << 14 << 10 << 14;
    }
    void headingSizes()
    {
        QFETCH(int, size);
        QFETCH(int, reference);
        QFETCH(int, result);
        QCOMPARE(autoformat::headingSize(size, reference), result);
    }
};

QTEST_MAIN(TestAutoformatRules)
#include "tst_autoformatrules.moc"
