/*
 * Checks the docking geometry helpers: the drop zone a client point falls in, the outline
 * rectangle for each zone, the caption joined from tab names and the wrap-around tab order. The
 * zone rows pin every boundary, where the side bands are a fifth of the width and the top and
 * bottom bands a fifth of the height. Odd widths show that the fifths are compared without
 * rounding.
 */
#include "app/docking/DockZones.h"

#include <QTest>

using dock::Zone;

// Zone must be a registered metatype before addColumn<Zone> and QFETCH can carry it through the
// data table.
Q_DECLARE_METATYPE(dock::Zone)

class TestDockZones : public QObject
{
    Q_OBJECT
private slots:
    void zoneAt_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<Zone>("zone");
        const QSize s(100, 50);
        // For 100x50 the side bands are x < 20 and x >= 80, so the columns 19/20 and 79/80 are the
        // edges.
        QTest::newRow("left edge") << s << QPoint(0, 25) << Zone::Left;
        QTest::newRow("last left column") << s << QPoint(19, 25) << Zone::Left;
        QTest::newRow("first centre column") << s << QPoint(20, 25) << Zone::Centre;
        QTest::newRow("last centre column") << s << QPoint(79, 25) << Zone::Centre;
        QTest::newRow("first right column") << s << QPoint(80, 25) << Zone::Right;
        // (5,2) is in both the left band and the top band (y < 10); the side zone takes
        // precedence, as it does at (95,48).
        QTest::newRow("left wins the top corner") << s << QPoint(5, 2) << Zone::Left;
        QTest::newRow("right wins the bottom corner") << s << QPoint(95, 48) << Zone::Right;
        QTest::newRow("top row") << s << QPoint(50, 9) << Zone::Top;
        QTest::newRow("below top") << s << QPoint(50, 10) << Zone::Centre;
        QTest::newRow("above bottom") << s << QPoint(50, 39) << Zone::Centre;
        QTest::newRow("bottom row") << s << QPoint(50, 40) << Zone::Bottom;
        // W/5 = 1.4: column 1 is already past it, no rounding may pull it back.
        QTest::newRow("odd width, x=1") << QSize(7, 50) << QPoint(1, 25) << Zone::Left;
        QTest::newRow("odd width, x=2") << QSize(7, 50) << QPoint(2, 25) << Zone::Centre;
        QTest::newRow("odd width, 4W/5=5.6") << QSize(7, 50) << QPoint(5, 25) << Zone::Centre;
        QTest::newRow("odd width, x=6") << QSize(7, 50) << QPoint(6, 25) << Zone::Right;
    }
    void zoneAt()
    {
        QFETCH(QSize, client);
        QFETCH(QPoint, point);
        QFETCH(Zone, zone);
        QCOMPARE(dock::zoneAt(client, point), zone);
    }

    // The centre outline covers exactly the points that drop into the centre.
    void centreOutlineMatchesTheZone()
    {
        // 5x5 puts a fifth exactly on column 1; 7x13 and 641x479 give fractional fifths in both
        // directions.
        for (const QSize size : {QSize(100, 50), QSize(7, 13), QSize(641, 479), QSize(5, 5)}) {
            const QRect centre = dock::outline(size, Zone::Centre);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const Zone z = dock::zoneAt(size, QPoint(x, y));
                    if (centre.contains(QPoint(x, y)) != (z == Zone::Centre))
                        QFAIL(qPrintable(QStringLiteral("%1x%2 at %3,%4").arg(size.width()).arg(size.height()).arg(x).arg(y)));
                }
        }
    }

    void sideOutlinesAreHalves()
    {
        const QSize s(101, 51);
        // With 101x51 the odd pixel goes to the right and bottom halves: Left is 50 wide and Right
        // 51 wide from x=50; Top is 25 high and Bottom 26.
        QCOMPARE(dock::outline(s, Zone::Left), QRect(0, 0, 50, 51));
        QCOMPARE(dock::outline(s, Zone::Right), QRect(50, 0, 51, 51));
        QCOMPARE(dock::outline(s, Zone::Top), QRect(0, 0, 101, 25));
        QCOMPARE(dock::outline(s, Zone::Bottom), QRect(0, 25, 101, 26));
    }

    void captionAndOrder()
    {
        // Each name is bracketed and followed by one space, trailing space included; an empty list
        // gives a null string.
        QCOMPARE(dock::conjoinCaption({"A", "B"}), QStringLiteral("[A] [B] "));
        QCOMPARE(dock::conjoinCaption({"a.txt", "b.rtf"}), QStringLiteral("[a.txt] [b.rtf] "));
        QCOMPARE(dock::conjoinCaption({}), QString());
        // A, B, C with B active: Next gives C, then A; Previous from A gives C.
        QCOMPARE(dock::nextIndex(1, 3), 2);
        QCOMPARE(dock::nextIndex(2, 3), 0);
        QCOMPARE(dock::previousIndex(0, 3), 2);
        // With one tab, Next stays on it; with none there is no index, so the result is -1.
        QCOMPARE(dock::nextIndex(0, 1), 0);
        QCOMPARE(dock::nextIndex(0, 0), -1);
    }
};

// No widgets are built, so a core application is enough.
QTEST_GUILESS_MAIN(TestDockZones)
#include "tst_dockzones.moc"
