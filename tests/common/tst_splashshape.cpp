/*
 * Tests splash::opaqueRegion, which keeps every pixel that is not splash::kTransparentColour, by
 * building small images from text rows and checking each pixel's membership. It also checks that
 * the built-in picture has cut-out corners and no holes inside, and how splash::wanted decides
 * from a setting whether the splash shows.
 */
#include "common/SplashShape.h"

#include <QTest>

// The splash takes the shape of its picture: everything not of the cut-out
// colour stays, row by row.
class TestSplashShape : public QObject
{
    Q_OBJECT

    static QImage fromRows(const QStringList &rows)
    {
        // '.' is the cut-out colour, anything else a picture pixel.
        QImage image(rows.first().size(), rows.size(), QImage::Format_RGB888);
        // The image is as wide as the first row, so every row must have the same length.
        for (int y = 0; y < rows.size(); ++y)
            for (int x = 0; x < rows[y].size(); ++x)
                image.setPixel(x, y, rows[y][x] == u'.' ? splash::kTransparentColour : qRgb(171, 171, 170));
        return image;
    }

private slots:
    void opaqueRegion_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("all cut out") << QStringList{"...", "..."};
        QTest::newRow("solid") << QStringList{"###", "###"};
        QTest::newRow("runs and holes") << QStringList{".##.#", "#...#", "....."};
        QTest::newRow("edges") << QStringList{"#...#", ".###."};
    }
    void opaqueRegion()
    {
        QFETCH(QStringList, rows);
        const QImage image = fromRows(rows);
        const QRegion region = splash::opaqueRegion(image);
        // Every pixel is checked, and its coordinates are the failure message.
        for (int y = 0; y < rows.size(); ++y)
            for (int x = 0; x < rows[y].size(); ++x)
                QVERIFY2(region.contains(QPoint(x, y)) == (rows[y][x] != u'.'), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }

    void alphaDoesNotHideTheKey()
    {
        // Both pixels have zero alpha and differ only in their lowest byte. Only the second one
        // lands in the region, so alpha plays no part in the colour test.
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, 0x00ABABAB);
        image.setPixel(1, 0, 0x00ABABAC);
        const QRegion region = splash::opaqueRegion(image);
        QVERIFY(!region.contains(QPoint(0, 0)));
        QVERIFY(region.contains(QPoint(1, 0)));
    }

    void pictureHasRoundedCorners()
    {
        const QImage picture = splash::picture("Quillora", "1.0");
        // The picture is 229 x 103. Its four corner pixels are cut out, while the centre and the
        // middle of the left edge stay.
        QCOMPARE(picture.size(), QSize(229, 103));
        const QRegion region = splash::opaqueRegion(picture);
        for (const QPoint corner : {QPoint(0, 0), QPoint(228, 0), QPoint(0, 102), QPoint(228, 102)})
            QVERIFY(!region.contains(corner));
        QVERIFY(region.contains(QPoint(114, 51)));
        QVERIFY(region.contains(QPoint(0, 51)));
        // Nothing inside the card may carry the cut-out colour, or the window
        // would show holes.
        QCOMPARE(region.boundingRect(), QRect(0, 0, 229, 103));
        int cut = 0;
        // Scans the inner block, 20 to 208 across and 20 to 82 down, comparing only the RGB bits
        // with the cut-out colour.
        for (int y = 20; y < 83; ++y)
            for (int x = 20; x < 209; ++x)
                cut += (picture.pixel(x, y) & 0xFFFFFF) == (splash::kTransparentColour & 0xFFFFFF);
        QCOMPARE(cut, 0);
    }

    void wanted_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("shown");
        // A missing setting shows the splash, and a value starting with "0" ("0" or "0x") hides
        // it. Any other value, even an empty one, shows it.
        QTest::newRow("missing") << false << QString() << true;
        QTest::newRow("0") << true << "0" << false;
        QTest::newRow("0 with more") << true << "0x" << false;
        QTest::newRow("1") << true << "1" << true;
        QTest::newRow("empty") << true << "" << true;
        QTest::newRow("other") << true << "no" << true;
    }
    void wanted()
    {
        QFETCH(bool, exists);
        QFETCH(QString, value);
        QFETCH(bool, shown);
        QCOMPARE(splash::wanted(exists, value), shown);
    }
};

QTEST_MAIN(TestSplashShape)
#include "tst_splashshape.moc"
