#include "settings/Settings.h"
#include "settings/SettingsStore.h"

#include <QtTest>

#include <cstring>

namespace {

// Reads a variable of a settings struct through its table row, as text that
// compares exactly (doubles by their bits).
template <class T>
QString valueOf(const SettingRow<T> &row, const T &s)
{
    return std::visit(
        [&](auto member) -> QString {
            using V = std::remove_cvref_t<decltype(s.*member)>;
            if constexpr (std::is_same_v<V, QString>)
                return QStringLiteral("s:") + s.*member;
            else if constexpr (std::is_same_v<V, double>) {
                quint64 bits;
                std::memcpy(&bits, &(s.*member), 8);
                return QStringLiteral("d:%1").arg(bits, 16, 16, QLatin1Char('0'));
            } else
                return QStringLiteral("i:%1").arg(int(s.*member));
        },
        row.member);
}

// Sets every variable to a value unlike its default.
template <class T>
void scramble(std::span<const SettingRow<T>> rows, T &s, int salt)
{
    int n = salt;
    for (const auto &row : rows) {
        ++n;
        std::visit(
            [&](auto member) {
                using V = std::remove_cvref_t<decltype(s.*member)>;
                if constexpr (std::is_same_v<V, QString>)
                    s.*member = QStringLiteral("value %1 of %2 \u00e9 | ; = \"q\"").arg(n).arg(QLatin1String(row.name));
                else if constexpr (std::is_same_v<V, double>)
                    s.*member = 1440.0 / 7.0 * n + 0.1;
                else if constexpr (std::is_same_v<V, bool>)
                    s.*member = !(s.*member);
                else
                    s.*member = -1000003 * n;
            },
            row.member);
    }
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void firstStartDefaults_data();
    void firstStartDefaults();
    void firstStartFolders();
    void printDefaults();
    void fallbacks();
    void windowPlacement_data();
    void windowPlacement();
    void mailPlaceholdersTogether_data();
    void mailPlaceholdersTogether();
    void fullSaveAndLoad();
    void highlightingMapRewritten();
    void recentFontsKeepOrder();

private:
    QString storePath() const { return m_dir->filePath(QStringLiteral("Quillora.ini")); }
    QString dataHome() const { return m_dir->filePath(QStringLiteral("data/Velloran")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestSettings::firstStartDefaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    const QList<QPair<const char *, QString>> defaults = {
        {"WindowState", "i:0"}, {"Height", "i:470"}, {"Width", "i:640"}, {"Left", "i:0"}, {"Top", "i:0"},
        {"ShowSplash", "i:1"}, {"MultipleInstances", "i:0"}, {"StayOnTop", "i:0"}, {"Tray", "i:0"},
        {"EscAction", "i:0"}, {"StatusBar", "i:1"}, {"Ruler", "i:1"}, {"Background", "i:-2147483643"},
        {"Wrap", "i:1"}, {"ShowSpecialSymbols", "i:0"}, {"URL", "i:1"}, {"InPlace", "i:1"},
        {"WordSelection", "i:1"}, {"AutoKeyboardLayout", "i:1"}, {"BlockSelection", "i:1"},
        {"FontName", "s:Courier New"}, {"FontSize", "i:10"}, {"FontColor", "i:-2147483640"}, {"FontBold", "i:0"},
        {"FontItalic", "i:0"}, {"FontUnderline", "i:0"}, {"FontPreview", "i:1"}, {"ShowPageCount", "i:1"},
        {"Theme", "s:OfficeXP"}, {"RecentFiles", "i:4"}, {"Encoding", "i:4"}, {"DocumentFolder", "s:"},
        {"DefaultExt", "s:rtf"}, {"Backup", "i:0"}, {"BackupFolder", "s:"}, {"AutoSaveInterval", "i:0"},
        {"DefaultCatalog", "s:"}, {"AddSignature", "i:1"}, {"SignatureLocation", "s:"}, {"SpellLanguage", "i:1033"},
        {"SuggestFromUserDict", "i:1"}, {"IgnoreAllCaps", "i:1"}, {"IgnoreMixedDigits", "i:1"},
        {"IgnoreRomanNumerals", "i:1"}, {"AutoSuggest", "i:1"}, {"IgnoreMarkupLangs", "i:1"}, {"MarkMisspellings", "i:1"},
        {"Host", "s:"},
        {"Name", "s:YourName"}, {"ExternalMailer", "i:0"}, {"Enabled", "i:0"}, {"Location", "s:"},
    };
    for (const auto &[name, value] : defaults)
        QTest::newRow(name) << QString::fromLatin1(name) << value;
}

void TestSettings::firstStartDefaults()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    TSettingsStore store(storePath());
    TSettings s;
    s.FontSize = 99; // LoadOptions must overwrite what was there
    LoadOptions(store, s, dataHome());
    bool found = false;
    for (const auto &row : settings::optionRows()) {
        if (name == QLatin1String(row.name) && QLatin1String(row.key) != QLatin1String("Docking")) {
            QCOMPARE(valueOf(row, s), expected);
            found = true;
        }
    }
    QVERIFY(found);
    QVERIFY(!QFileInfo::exists(storePath())); // reading writes nothing
}

void TestSettings::firstStartFolders()
{
    TSettingsStore store(storePath());
    TSettings s;
    LoadOptions(store, s, dataHome());
    const QString base = dataHome() + QStringLiteral("/Quillora/");
    QCOMPARE(s.DataFolderBase, base);
    QVERIFY(QFileInfo(base).isDir());
    QCOMPARE(s.PluginsFolder, base + QStringLiteral("Plugins/"));
    QCOMPARE(s.HighlighterFolder, base + QStringLiteral("Highlighting/"));
    QVERIFY(!QFileInfo::exists(s.PluginsFolder)); // the subfolders are not created here
    QVERIFY(s.ExtensionMap.isEmpty());
    QVERIFY(s.MRUFonts.isEmpty());
    QCOMPARE(s.MailAddress, QString::fromLatin1(settings::PlaceholderAddress));
    QVERIFY(!s.DockSnippets && !s.OpenCatalog && s.SidePanelWidth == 0);

    // A folder stored without its separator gets one.
    store.writeString(QStringLiteral("Directories"), QStringLiteral("Snippets"), QStringLiteral("/srv/snips"));
    LoadOptions(store, s, dataHome());
    QCOMPARE(s.SnippetsFolder, QStringLiteral("/srv/snips/"));
}

void TestSettings::printDefaults()
{
    TSettingsStore store(storePath());
    TPrintSettings p;
    p.MarginLeft = 3;
    LoadPrintSettings(store, p);
    QCOMPARE(p.MarginLeft, 1440.0);
    QCOMPARE(p.MarginBottom, 1440.0);
    QCOMPARE(p.Header, QString());
    QCOMPARE(p.Footer, QString());
    QCOMPARE(p.DateFormat, QStringLiteral("ddddd"));
    QCOMPARE(p.TimeFormat, QStringLiteral("tt"));
    QVERIFY(p.FirstPageHeader && p.FirstPageFooter && !p.BorderTop && !p.ShowPrintableArea);
    QCOMPARE(p.HeaderFont.Name, QStringLiteral("Times New Roman"));
    QCOMPARE(p.FooterFont.Size, 12);
    QCOMPARE(p.FooterFont.Color, 0);
    QVERIFY(!p.HeaderFont.Bold && !p.FooterFont.StrikeOut);
}

void TestSettings::fallbacks()
{
    TSettingsStore store(storePath());
    store.writeString(QStringLiteral("Options"), QStringLiteral("FontSize"), QStringLiteral("abc"));
    store.writeString(QStringLiteral("Options"), QStringLiteral("Tray"), QStringLiteral("2"));
    store.writeString(QStringLiteral("Options"), QStringLiteral("StatusBar"), QStringLiteral("zero"));
    store.writeString(QStringLiteral("Print"), QStringLiteral("MarginTop"), QStringLiteral("wide"));
    store.writeString(QStringLiteral("Print"), QStringLiteral("MeasureUnit"), QStringLiteral("1"));
    TSettings s;
    LoadOptions(store, s, dataHome());
    QCOMPARE(s.FontSize, 10);
    QCOMPARE(s.Tray, true);
    QCOMPARE(s.StatusBar, true);
    TPrintSettings p;
    LoadPrintSettings(store, p);
    QCOMPARE(p.MarginTop, 1440.0);
    QCOMPARE(p.MeasureUnit, 1);
}

void TestSettings::windowPlacement_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("restored");
    QTest::addColumn<bool>("keepPosition");
    QTest::addColumn<bool>("maximised");
    QTest::newRow("maximised ignores the stored size") << 2 << QRect(50, 60, 1000, 900) << QRect(0, 0, 640, 470)
                                                       << false << true;
    QTest::newRow("normal at a position") << 0 << QRect(50, 60, 800, 600) << QRect(50, 60, 800, 600) << true << false;
    QTest::newRow("normal, platform places it") << 0 << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600) << false
                                                << false;
    QTest::newRow("minimised at exit") << 1 << QRect(0, 30, 700, 500) << QRect(0, 30, 700, 500) << true << false;
}

void TestSettings::windowPlacement()
{
    QFETCH(int, state);
    QFETCH(QRect, stored);
    QFETCH(QRect, restored);
    QFETCH(bool, keepPosition);
    QFETCH(bool, maximised);
    TSettingsStore store(storePath());
    store.writeInteger(QStringLiteral("Options"), QStringLiteral("WindowState"), state);
    store.writeInteger(QStringLiteral("Options"), QStringLiteral("Left"), stored.left());
    store.writeInteger(QStringLiteral("Options"), QStringLiteral("Top"), stored.top());
    store.writeInteger(QStringLiteral("Options"), QStringLiteral("Width"), stored.width());
    store.writeInteger(QStringLiteral("Options"), QStringLiteral("Height"), stored.height());
    TSettings s;
    LoadOptions(store, s, dataHome());
    const TMainWindowPlacement p = mainWindowPlacement(s);
    QCOMPARE(p.restored.size(), restored.size());
    if (keepPosition)
        QCOMPARE(p.restored.topLeft(), restored.topLeft());
    QCOMPARE(p.keepPosition, keepPosition);
    QCOMPARE(p.maximised, maximised);
}

void TestSettings::mailPlaceholdersTogether_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("placeholders");
    QTest::newRow("name without address") << QStringLiteral("Ann") << QString() << true;
    QTest::newRow("address without name") << QString() << QStringLiteral("ann@example.org") << true;
    QTest::newRow("both present") << QStringLiteral("Ann") << QStringLiteral("ann@example.org") << false;
}

void TestSettings::mailPlaceholdersTogether()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(bool, placeholders);
    TSettingsStore store(storePath());
    store.writeString(QStringLiteral("Mail"), QStringLiteral("Name"), name);
    store.writeString(QStringLiteral("Mail"), QStringLiteral("Address"), address);
    TSettings s;
    LoadOptions(store, s, dataHome());
    QCOMPARE(s.MailName, placeholders ? QString::fromLatin1(settings::PlaceholderName) : name);
    QCOMPARE(s.MailAddress, placeholders ? QString::fromLatin1(settings::PlaceholderAddress) : address);
}

void TestSettings::fullSaveAndLoad()
{
    TSettings s;
    TPrintSettings p;
    scramble(settings::optionRows(), s, 0);
    scramble(settings::windowsRows(), s, 100);
    scramble(settings::printRows(), p, 200);
    scramble(settings::printFontRows(), p.HeaderFont, 300);
    scramble(settings::printFontRows(), p.FooterFont, 400);
    p.MarginLeft = 1440.1234567890123;
    p.MarginRight = 0.1 + 0.2;
    s.PluginsFolder = QStringLiteral("/opt/plugins/");
    s.MRUFonts = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Serif")};
    s.ExtensionMap = {{QStringLiteral("cpp"), QStringLiteral("C++.syn")}, {QStringLiteral("py"), QStringLiteral("Python.syn")}};
    {
        TSettingsStore store(storePath());
        SaveOptions(store, s);
        SaveWindowsSection(store, s);
        SavePrintSettings(store, p);
        QVERIFY(store.sync());
    }
    TSettingsStore store(storePath());
    TSettings s2;
    TPrintSettings p2;
    LoadOptions(store, s2, dataHome());
    LoadWindowsSection(store, s2);
    LoadPrintSettings(store, p2);
    for (const auto &row : settings::optionRows())
        QCOMPARE(valueOf(row, s2), valueOf(row, s));
    for (const auto &row : settings::windowsRows())
        QCOMPARE(valueOf(row, s2), valueOf(row, s));
    for (const auto &row : settings::printRows())
        QCOMPARE(valueOf(row, p2), valueOf(row, p));
    for (const auto &row : settings::printFontRows()) {
        QCOMPARE(valueOf(row, p2.HeaderFont), valueOf(row, p.HeaderFont));
        QCOMPARE(valueOf(row, p2.FooterFont), valueOf(row, p.FooterFont));
    }
    QCOMPARE(s2.PluginsFolder, s.PluginsFolder);
    QCOMPARE(s2.MRUFonts, s.MRUFonts);
    QCOMPARE(s2.ExtensionMap, s.ExtensionMap);
}

void TestSettings::highlightingMapRewritten()
{
    TSettings s;
    s.ExtensionMap = {{QStringLiteral("c"), QStringLiteral("C.syn")}, {QStringLiteral("pas"), QStringLiteral("Pascal.syn")}};
    TSettingsStore store(storePath());
    SaveOptions(store, s);
    QVERIFY(store.sync());
    s.ExtensionMap.remove(QStringLiteral("pas"));
    SaveOptions(store, s);
    QVERIFY(store.sync());
    QByteArray ini;
    QFile f(storePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    ini = f.readAll();
    QVERIFY(ini.contains("C.syn"));
    QVERIFY(!ini.contains("Pascal.syn"));
}

void TestSettings::recentFontsKeepOrder()
{
    TSettings s;
    for (const char *f : {"A", "B", "C", "D", "E", "F", "G", "H", "B"})
        settings::addRecentFont(s.MRUFonts, QLatin1String(f));
    QCOMPARE(s.MRUFonts, (QStringList{"B", "H", "G", "F", "E", "D", "C"}));
    TSettingsStore store(storePath());
    SaveOptions(store, s);
    QCOMPARE(store.readString(QStringLiteral("MRUFonts"), QStringLiteral("Font1"), {}), QStringLiteral("C"));
    QCOMPARE(store.readString(QStringLiteral("MRUFonts"), QStringLiteral("Font7"), {}), QStringLiteral("B"));
    // A shorter list leaves no stale entries to be read back.
    s.MRUFonts = {QStringLiteral("X")};
    SaveOptions(store, s);
    TSettings back;
    LoadOptions(store, back, dataHome());
    QCOMPARE(back.MRUFonts, QStringList{QStringLiteral("X")});
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
