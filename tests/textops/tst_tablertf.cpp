/*
 * Tests the RTF table fragments built from a TTableRequest and the numbers that feed them. Golden
 * files in the source tree hold the exact fragment for each combination of size, fill, border and
 * width, compared byte for byte. The other slots check cell-width rounding, the conversion of
 * dialog values and border points to twips, the default width the dialog shows, and the requests
 * the table and column pickers produce.
 */
#include "textops/TableRtf.h"

#include <QFile>
#include <QTest>

#include <optional>

// Registers std::optional<QRgb> so it can be a QTest data column and be fetched back; an empty
// optional stands for no colour.
Q_DECLARE_METATYPE(std::optional<QRgb>)

namespace {

QByteArray golden(const char *name)
{
    // Reads an expected fragment from the data folder under QUILLORA_SOURCE_DIR. If the file
    // cannot be opened, a placeholder is returned, so the comparison fails instead of matching an
    // empty fragment.
    QFile f(QStringLiteral(QUILLORA_SOURCE_DIR "/tests/textops/data/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing golden file");
}

} // namespace

class TestTableRtf : public QObject
{
    Q_OBJECT

private slots:
    void goldenFragments_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<std::optional<QRgb>>("fill");
        QTest::addColumn<std::optional<QRgb>>("border");
        QTest::addColumn<int>("borderWidth");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("expected");
        const std::optional<QRgb> none;
        // Each row gives rows, columns, optional fill and border colours, border width in twips
        // (20 is one point), total width in twips, and the golden fragment.
        QTest::newRow("2x2, 1 pt black border, no fill") << 2 << 2 << none << std::optional<QRgb>(qRgb(0, 0, 0)) << 20
                                                        << 8640 << golden("table-2x2-black-border.rtf");
        QTest::newRow("fill and border colours")
            << 2 << 3 << std::optional<QRgb>(qRgb(255, 255, 204)) << std::optional<QRgb>(qRgb(192, 0, 0)) << 30
            << 6000 << golden("table-fill-and-border.rtf");
        QTest::newRow("neither fill nor border") << 2 << 2 << none << none << 0 << 6000 << golden("table-none.rtf");
        QTest::newRow("border width 0 with a border colour")
            << 1 << 2 << none << std::optional<QRgb>(qRgb(0, 0, 255)) << 0 << 5000 << golden("table-border-width-0.rtf");
        // A width of 11 over two columns is 5.5 twips a cell, rounded to the even 6.
        QTest::newRow("fill, a border width, no border colour; 5.5 rounds to 6")
            << 1 << 2 << std::optional<QRgb>(qRgb(0, 255, 0)) << none << 20 << 11
            << golden("table-fill-border-colour-none.rtf");
        // Three columns of the column picker on a page 6.5 inches wide.
        QTest::newRow("one row: three columns on 6.5 in") << 1 << 3 << none << none << 0 << 9360
                                                         << golden("columns-3-on-6.5in.rtf");
    }
    void goldenFragments()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(std::optional<QRgb>, fill);
        QFETCH(std::optional<QRgb>, border);
        QFETCH(int, borderWidth);
        QFETCH(int, width);
        QFETCH(QByteArray, expected);
        TTableRequest r;
        r.rows = rows;
        r.columns = columns;
        r.fill = fill;
        r.border = border;
        r.borderWidth = borderWidth;
        r.width = width;
        QCOMPARE(tablertf::fragment(r), expected);
    }

    // The largest table the dialog allows: 500 rows of 100 cells.
    void largestDialogTable()
    {
        TTableRequest r;
        r.rows = 500;
        r.columns = 100;
        r.border = qRgb(0, 0, 0);
        r.borderWidth = 20;
        r.width = 12960;
        const QByteArray rtf = tablertf::fragment(r);
        // One cell's definition: left, top, right and bottom sides each get width 20 and colour 1
        // of the colour table.
        const QByteArray cell = "\\clbrdrl\\brdrw20\\brdrcf1\\clbrdrt\\brdrw20\\brdrcf1\\clbrdrr\\brdrw20\\brdrcf1"
                                "\\clbrdrb\\brdrw20\\brdrcf1 ";
        // Each row marks its cells with \intbl, closes each of the 100 with \cell, and ends with
        // \row and CR LF.
        const QByteArray row = "\\intbl" + QByteArray("\\cell").repeated(100) + "\\row\r\n";
        // The expected head opens the document, writes a colour table with two black entries, and
        // starts the row definition. The boundaries then follow at multiples of 130 twips, since
        // 12960 / 100 = 129.6.
        QByteArray head = "{\\rtf1{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue0;}\\trowd";
        for (int k = 1; k <= 100; ++k)
            head += cell + "\\cellx" + QByteArray::number(k * 130); // 129.6 rounds to 130
        QVERIFY(rtf.startsWith(head + row));
        QVERIFY(rtf.endsWith(row + "}"));
        // The size check, together with the start and end checks, leaves room only for the head
        // once, then 500 rows and the closing brace.
        QCOMPARE(rtf.size(), head.size() + 500 * row.size() + 1);
        QCOMPARE(rtf.count("\\row\r\n"), 500);
        // The last boundary is 100 × 130 = 13000, 40 twips past the requested 12960.
        QVERIFY(rtf.contains("\\cellx13000\\intbl"));
    }

    void cellWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("cell");
        // 9 / 2 = 4.5 goes to 4 and 11 / 2 = 5.5 to 6, halves going to the even neighbour. 1003 /
        // 4 = 250.75 rounds to 251.
        QTest::newRow("even split") << 8640 << 2 << 4320;
        QTest::newRow("4.5 goes down to 4") << 9 << 2 << 4;
        QTest::newRow("5.5 goes up to 6") << 11 << 2 << 6;
        QTest::newRow("a third rounds once") << 1000 << 3 << 333;
        QTest::newRow("a quarter point up") << 1003 << 4 << 251;
    }
    void cellWidths()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, cell);
        QCOMPARE(tablertf::cellWidth(width, columns), cell);
    }

    // Rounded once and multiplied: the last boundary misses the width by up
    // to half a twip a column.
    void lastBoundaryDrifts()
    {
        TTableRequest r;
        r.columns = 3;
        r.width = 1000;
        const QByteArray rtf = tablertf::fragment(r);
        // 333 × 3 = 999, one twip short of the requested 1000.
        QVERIFY(rtf.contains("\\cellx333\\cellx666\\cellx999\\intbl"));
    }

    void dialogValues_data()
    {
        QTest::addColumn<double>("shown");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("twips");
        // Unit 1 is inches and 0 is centimetres. 6.5 in × 1440 = 9360 and 0.1 in = 144, while 100
        // cm = 56692.9, giving 56693.
        QTest::newRow("6.5 in") << 6.5 << 1 << 9360;
        QTest::newRow("0.1 in") << 0.1 << 1 << 144;
        QTest::newRow("13 cm") << 13.0 << 0 << 7370; // 7370.08
        QTest::newRow("2.54 cm") << 2.54 << 0 << 1440;
        QTest::newRow("0.1 cm") << 0.1 << 0 << 57; // 56.69
        QTest::newRow("100 cm") << 100.0 << 0 << 56693;
    }
    void dialogValues()
    {
        QFETCH(double, shown);
        QFETCH(int, unit);
        QFETCH(int, twips);
        QCOMPARE(tablertf::twipsFromShown(shown, unit), twips);
    }

    void borderWidths()
    {
        // Points become twips at 20 per point: 0.25 gives 5 and 2.75 gives 55.
        QCOMPARE(tablertf::borderTwips(1), 20);
        QCOMPARE(tablertf::borderTwips(0.25), 5);
        QCOMPARE(tablertf::borderTwips(7), 140);
        QCOMPARE(tablertf::borderTwips(2.75), 55);
    }

    void defaultWidths_data()
    {
        // The expected shown width is 80 per cent of the printable width, rounded to a whole inch
        // or centimetre.
        QTest::addColumn<double>("printableTwips");
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("shown");
        // A4 with 1-inch margins: 6.27 in between them, 80 per cent 5.02 in, 12.74 cm.
        QTest::newRow("A4, inches") << 9028.0 << 1 << 5.0;
        QTest::newRow("A4, centimetres") << 9028.0 << 0 << 13.0;
        // Letter with 1-inch margins: 6.5 in, 80 per cent 5.2 in, 13.21 cm.
        QTest::newRow("Letter, inches") << 9360.0 << 1 << 5.0;
        QTest::newRow("Letter, centimetres") << 9360.0 << 0 << 13.0;
        // 4500 twips is 3.125 in; 80 per cent of that is 2.5 in, which rounds to the even 2.
        QTest::newRow("2.5 in to even 2") << 4500.0 << 1 << 2.0;
    }
    void defaultWidths()
    {
        QFETCH(double, printableTwips);
        QFETCH(int, unit);
        QFETCH(double, shown);
        QCOMPARE(tablertf::defaultShownWidth(printableTwips, unit), shown);
    }

    void pickerRequests()
    {
        // 6.5 inches at 1200 dpi.
        const TTableRequest table = tablertf::pickedTable(3, 4, 7800, 1200);
        // The table picker asks for a one-point black border and no fill, at 80 per cent of the
        // 9360-twip width that 7800 units at 1200 per inch give.
        QCOMPARE(table.width, 7488); // 80 per cent of 9360
        QCOMPARE(table.borderWidth, 20);
        QVERIFY(!table.fill);
        QCOMPARE(table.border, std::optional<QRgb>(qRgb(0, 0, 0)));
        QCOMPARE(table.rows, 3);
        QCOMPARE(table.columns, 4);

        const TTableRequest columns = tablertf::pickedColumns(3, 7800, 1200);
        // The column picker's fragment matches the golden one-row table of full width 9360 with
        // neither fill nor border.
        QCOMPARE(tablertf::fragment(columns), golden("columns-3-on-6.5in.rtf"));
        // A request for 9 columns comes back with 7.
        QCOMPARE(tablertf::pickedColumns(9, 7800, 1200).columns, 7);
    }
};

QTEST_GUILESS_MAIN(TestTableRtf)
#include "tst_tablertf.moc"
