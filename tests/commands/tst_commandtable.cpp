/*
 * Checks that the command table agrees with everything that uses it: each command name appears
 * once, each shortcut parses and is bound to one command only, each image index has an icon name,
 * and each name the menus, toolbars and popups list resolves through commands::find. The other
 * slots fix the menu and toolbar order and test the small pure helpers in smallcmd: zoom ratio
 * steps and percent parsing, indent steps, colour inversion, style detection, symbol lookup, and
 * wrapping a placeable metafile in RTF.
 */
#include "commands/CommandTable.h"
#include "commands/IconTable.h"
#include "commands/SmallCommands.h"

#include <QKeySequence>
#include <QSet>
#include <QTest>

class TestCommandTable : public QObject
{
    Q_OBJECT

    static QStringList referencedNames()
    {
        // Collects every name the menus, toolbars and popups refer to. The filter drops "-", "<"
        // and entries that start with '>' or '@', because it does not treat those as command
        // names.
        QStringList names;
        auto take = [&names](const QStringList &entries) {
            for (const QString &e : entries)
                if (e != "-" && e != "<" && !e.startsWith('>') && !e.startsWith('@'))
                    names << e;
        };
        for (const commands::Menu &m : commands::menus())
            take(m.entries);
        // A toolbar button holds its command as a Latin-1 C string, so it is wrapped in a
        // one-entry list to pass through the same filter.
        for (const commands::Toolbar &t : commands::toolbars())
            for (const commands::ToolButton &b : t.buttons)
                take({QLatin1String(b.command)});
        take(commands::documentPopup());
        take(commands::pagesPopup());
        take(commands::toolbarPopup());
        return names;
    }

private slots:
    void tableIsConsistent()
    {
        QSet<QString> names;
        QHash<QString, QString> keys;
        for (const commands::Command &c : commands::all()) {
            QVERIFY2(!names.contains(c.name), c.name);
            names.insert(c.name);
            // A command whose shortcut string is empty has no shortcut and is skipped here.
            if (*c.shortcut) {
                const QKeySequence seq(QString::fromLatin1(c.shortcut), QKeySequence::PortableText);
                QVERIFY2(!seq.isEmpty(), c.name);
                // Shortcuts are compared in their normalised toString form, so two spellings of
                // the same key combination still count as a clash, and the message names both
                // commands.
                QVERIFY2(!keys.contains(seq.toString()), qPrintable(QString("%1 and %2").arg(c.name, keys.value(seq.toString()))));
                keys.insert(seq.toString(), c.name);
            }
            // Only a non-negative image index has to map to an icon name.
            if (c.image >= 0)
                QVERIFY2(!icons::nameFor(c.image).isEmpty(), c.name);
        }
        // Each referenced name must resolve, and an unknown name must give null.
        for (const QString &name : referencedNames())
            QVERIFY2(commands::find(name), qPrintable(name));
        QVERIFY(!commands::find("NoSuchCommand"));
        QVERIFY(!icons::nameFor(icons::kDocument).isEmpty());
        QVERIFY(icons::nameFor(icons::kDocument) != icons::nameFor(icons::kModifiedDocument));
    }

    void menusAndToolbarsInOrder()
    {
        QStringList bar;
        for (const commands::Menu &m : commands::menus())
            bar << QString::fromUtf8(m.caption);
        QCOMPARE(bar, (QStringList{"&File", "&Edit", "&View", "&Insert", "F&ormat", "&Convert", "&Tools", "&Plug-Ins",
                                   "Te&mplates", "&Window", "&Help"}));
        QStringList bars;
        for (const commands::Toolbar &t : commands::toolbars())
            bars << QLatin1String(t.name);
        QCOMPARE(bars, (QStringList{"Standard Toolbar", "Format Bar", "Insert Bar", "Mail Bar", "Advanced Bar"}));
        const commands::Command *del = commands::find("FileDeleteCmd");
        QCOMPARE(commands::tooltipOf(*del), QStringLiteral("Delete the document"));
        QCOMPARE(commands::statusTipOf(*del), QStringLiteral("Delete current document (unrecoverable!)"));
    }

    void zoomSteps()
    {
        using smallcmd::Ratio;
        // larger multiplies the ratio by 6/5 and smaller by 5/6, keeping it as a fraction: 1/1
        // becomes 6/5 and then 36/25, and 6/5 goes back down to 30/30, which is reduced to 1/1.
        QCOMPARE(smallcmd::larger({1, 1}), (Ratio{6, 5}));
        QCOMPARE(smallcmd::larger({6, 5}), (Ratio{36, 25}));
        QCOMPARE(smallcmd::larger({0, 0}), (Ratio{6, 5})); // no zoom is 100%
        QCOMPARE(smallcmd::smaller({1, 1}), (Ratio{5, 6}));
        QCOMPARE(smallcmd::smaller({6, 5}), (Ratio{1, 1}));
        // 36/25 is 1.44, so it is shown as 144%.
        QCOMPARE(smallcmd::zoomPercentText({36, 25}), QStringLiteral("144%"));
        int percent = 0;
        // Whole numbers parse with or without trailing percent signs, while a fraction, a lone
        // sign and a negative number are all rejected.
        QVERIFY(smallcmd::parseZoomPercent("75%%", &percent));
        QCOMPARE(percent, 75);
        QVERIFY(smallcmd::parseZoomPercent("250", &percent));
        QCOMPARE(percent, 250);
        QVERIFY(!smallcmd::parseZoomPercent("1.5%", &percent));
        QVERIFY(!smallcmd::parseZoomPercent("%", &percent));
        QVERIFY(!smallcmd::parseZoomPercent("-20", &percent));
    }

    void indentSteps_data()
    {
        QTest::addColumn<bool>("increase");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("result");
        // Worked rows with a step of 10: increasing snaps up to the next multiple (0 becomes 10,
        // 13 becomes 20), decreasing steps down (30 becomes 20) and stops at 0, and a first of 0
        // with left at -20 gives 20.
        QTest::newRow("increase from 0") << true << 0.0 << 0.0 << 10.0;
        QTest::newRow("increase snaps") << true << 13.0 << 0.0 << 20.0;
        QTest::newRow("decrease at 0 stays") << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("decrease keeps the other lines in") << false << 0.0 << -20.0 << 20.0;
        QTest::newRow("decrease") << false << 30.0 << 0.0 << 20.0;
    }
    void indentSteps()
    {
        QFETCH(bool, increase);
        QFETCH(double, first);
        QFETCH(double, left);
        QFETCH(double, result);
        const double step = 10.0;
        // Increasing looks only at first, while decreasing also takes left into account.
        QCOMPARE(increase ? smallcmd::increasedIndent(first, step) : smallcmd::decreasedIndent(first, left, step), result);
    }

    void colorsStylesSymbols()
    {
        QCOMPARE(smallcmd::inverse(Qt::white), QColor(Qt::black));
        // inverse subtracts each channel from 255, so (10, 200, 255) becomes (245, 55, 0).
        QCOMPARE(smallcmd::inverse(QColor(10, 200, 255)), QColor(245, 55, 0));
        // styleMatching maps each predefined layout back to its index (0, 1 or 2) and returns -1
        // for any layout that differs, here Classic with bar 3 switched on.
        QCOMPARE(smallcmd::styleMatching(smallcmd::layoutOf(smallcmd::Style::Notepad)), 0);
        QCOMPARE(smallcmd::styleMatching(smallcmd::layoutOf(smallcmd::Style::Classic)), 1);
        QCOMPARE(smallcmd::styleMatching(smallcmd::layoutOf(smallcmd::Style::Advanced)), 2);
        smallcmd::Layout odd = smallcmd::layoutOf(smallcmd::Style::Classic);
        odd.bars[3] = true;
        QCOMPARE(smallcmd::styleMatching(odd), -1);
        // Each insert command maps to exactly one character, and any other command gives a null
        // QChar.
        QCOMPARE(smallcmd::symbolFor("InsertLongDashCmd"), QChar(0x2014));
        QCOMPARE(smallcmd::symbolFor("InsertTrademarkCmd"), QChar(0x2122));
        QCOMPARE(smallcmd::symbolFor("InsertDotsCmd"), QChar(0x2026));
        QVERIFY(smallcmd::symbolFor("EditBold").isNull());
    }

    void metafilePicture()
    {
        // A placeable metafile of 100 x 50 pixels (bounds at 96 units per inch).
        QByteArray wmf(22, '\0');
        // The header fills the first 16 of 22 zero-filled bytes, and the metafile record bytes
        // decoded from hex follow after them.
        const uchar header[] = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 100, 0, 50, 0, 96, 0};
        memcpy(wmf.data(), header, sizeof header);
        wmf += QByteArray::fromHex("0100090000031d00000000000000");
        int w = 0, h = 0;
        // placeableSize reads the size from that header and fails on data that lacks it, as the
        // last check shows.
        QVERIFY(smallcmd::placeableSize(wmf, &w, &h));
        QCOMPARE(w, 100);
        QCOMPARE(h, 50);
        const QByteArray rtf = smallcmd::metafileRtf(w, h, wmf);
        // The expected goal sizes are 15 times the pixel sizes (1500 = 100 x 15, 750 = 50 x 15),
        // and the metafile bytes follow as upper-case hex between CR LF line breaks.
        QCOMPARE(rtf, QByteArray("{\\rtf1\\ansi\\deff0{\\pict\\wmetafile8\\picw2650\\pich1325\\picwgoal1500\\pichgoal750\r\n"
                                 "0100090000031D00000000000000\r\n}}"));
        QVERIFY(!smallcmd::placeableSize("not a metafile at all....", &w, &h));
    }
};

QTEST_MAIN(TestCommandTable)
#include "tst_commandtable.moc"
