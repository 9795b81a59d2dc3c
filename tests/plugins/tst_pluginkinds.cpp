// The plug-in interface's data without a window: the Plug-in Manager's line
// for a caption and kind, where each kind's command goes, the shortcut
// encoding, and the host's messages read back (a cut-off message is
// refused, never read past its end).
#include "plugins/PluginKinds.h"
#include "plugins/PluginShortcut.h"
#include "plugins/PluginWire.h"

#include <QTest>

class TstPluginKinds : public QObject
{
    Q_OBJECT
private slots:
    // The '&' access key and only the first "..." are removed, so "A...B..." becomes "AB...". Kind
    // 2 is labelled "(Import)" and kinds 3 and 4 "(Export)". Every other kind, including unknown
    // and negative ones, gets "(Plug-in)".
    void listText_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("access key and dots") << "&Tools..." << 6 << "Tools (Plug-in)";
        QTest::newRow("only the first dots go") << "A...B..." << 0 << "AB... (Plug-in)";
        QTest::newRow("import") << "&Word File..." << 2 << "Word File (Import)";
        QTest::newRow("export text") << "As &Text" << 3 << "As Text (Export)";
        QTest::newRow("export rtf") << "As &RTF" << 4 << "As RTF (Export)";
        QTest::newRow("unknown kind") << "Odd" << 42 << "Odd (Plug-in)";
        QTest::newRow("negative kind") << "Odd" << -1 << "Odd (Plug-in)";
    }
    void listText()
    {
        QFETCH(QString, caption);
        QFETCH(int, kind);
        QFETCH(QString, line);
        QCOMPARE(plugins::listText(caption, kind), line);
    }

    // Kinds 0 to 8 each have a menu, with 2 going to Import, 3 and 4 to Export and the rest to the
    // Plug-Ins menu. Kind 9 has none, and a negative kind takes no argument.
    void places()
    {
        using plugins::MenuPlace;
        const MenuPlace expected[] = {MenuPlace::PlugIns, MenuPlace::PlugIns, MenuPlace::Import,
                                      MenuPlace::Export,  MenuPlace::Export,  MenuPlace::PlugIns,
                                      MenuPlace::PlugIns, MenuPlace::PlugIns, MenuPlace::PlugIns};
        for (int kind = 0; kind < 9; ++kind)
            QCOMPARE(plugins::ruleOf(kind).place, expected[kind]);
        QCOMPARE(plugins::ruleOf(9).place, MenuPlace::None);
        QCOMPARE(plugins::ruleOf(-5).argument, plugins::Argument::Nothing);
    }

    // From the rows, the low byte is the key and the high bits are modifiers: 0x4000 Ctrl, 0x8000
    // Alt, 0x2000 Shift. For example, 0xC042 = 0x4000 + 0x8000 + 0x42, which gives Ctrl+Alt+B.
    void shortcut_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("keys");
        QTest::newRow("Ctrl+P") << 0x4050 << "Ctrl+P";
        QTest::newRow("Ctrl+Alt+B") << 0xC042 << "Ctrl+Alt+B";
        QTest::newRow("Shift+F5") << 0x2074 << "Shift+F5";
        QTest::newRow("Alt+7") << 0x8037 << "Alt+7";
        QTest::newRow("Ctrl+Shift+Delete") << 0x602E << "Ctrl+Shift+Del";
        QTest::newRow("none") << 0 << "";
        // A key byte that names no key gives no shortcut at all, even with Ctrl set.
        QTest::newRow("no such key") << 0x40FF << "";
    }
    void shortcut()
    {
        QFETCH(int, code);
        QFETCH(QString, keys);
        QCOMPARE(plugins::shortcutFromCode(quint16(code)).toString(), keys);
    }

    void wireReadsBack()
    {
        std::string body(1, 'R');
        plugins::wire::putI64(body, -2);
        plugins::wire::putStr(body, "text ü");
        // The reader must take the fields in the order they were written: tag byte, i64, then
        // string.
        plugins::wire::Reader in(body);
        QCOMPARE(char(in.u8()), 'R');
        QCOMPARE(in.i64(), qint64(-2));
        QCOMPARE(QString::fromStdString(in.str()), QStringLiteral("text ü"));
        // ok() says no read ran short, and atEnd() says no bytes were left over.
        QVERIFY(in.ok() && in.atEnd());
        // Cut anywhere, the message reads as broken, not past its end.
        for (std::size_t size = 0; size < body.size(); ++size) {
            // Every shorter prefix is tried, from empty to one byte short. The reads go on after
            // the first failure, and the reader must stay failed.
            const std::string cut = body.substr(0, size);
            plugins::wire::Reader r(cut);
            r.u8();
            r.i64();
            r.str();
            QVERIFY2(!r.ok(), qPrintable(QString::number(size)));
        }
        // A length that claims more than there is.
        std::string lying(1, 'r');
        plugins::wire::putU32(lying, 0xFFFFFFF0u);
        plugins::wire::Reader r(lying);
        r.u8();
        // The string read gives back an empty result and marks the reader failed, instead of
        // reading past the single byte.
        QVERIFY(r.str().empty() && !r.ok());
    }
};

QTEST_MAIN(TstPluginKinds)
#include "tst_pluginkinds.moc"
