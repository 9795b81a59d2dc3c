#include "common/ByteIO.h"
#include "settings/DataFolders.h"
#include "settings/SettingsLists.h"
#include "settings/SettingsStore.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

class TestSettingsStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void sectionStyleReads_data();
    void sectionStyleReads();
    void doublesExact_data();
    void doublesExact();
    void subkeysAndDeletion();
    void namesWithSeparators();
    void twoCopiesMerge();
    void fileIsPrivate();
    void failedWriteKeepsPreviousFile();
    void bookmarks();
    void recentFilesRewritten();
    void buttonMasks();
    void signature();
    void privateTempFolder();
    void autosaveFolder_data();
    void autosaveFolder();

private:
    QString storePath() const { return m_dir->filePath(QStringLiteral("cfg/Velloran/Quillora.ini")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestSettingsStore::sectionStyleReads_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("asInteger");
    QTest::addColumn<bool>("asBool");
    QTest::newRow("decimal") << QStringLiteral("12") << 12 << true;
    QTest::newRow("negative") << QStringLiteral("-2147483643") << -2147483643 << true;
    QTest::newRow("zero") << QStringLiteral("0") << 0 << false;
    QTest::newRow("two is true") << QStringLiteral("2") << 2 << true;
    QTest::newRow("letters fall back") << QStringLiteral("abc") << 77 << true;
    QTest::newRow("empty falls back") << QString() << 77 << true;
    QTest::newRow("hex is not decimal") << QStringLiteral("0x10") << 77 << true;
}

void TestSettingsStore::sectionStyleReads()
{
    QFETCH(QString, stored);
    QFETCH(int, asInteger);
    QFETCH(bool, asBool);
    {
        TSettingsStore s(storePath());
        s.writeString(QStringLiteral("Options"), QStringLiteral("V"), stored);
        QVERIFY(s.sync());
    }
    TSettingsStore s(storePath());
    QCOMPARE(s.readInteger(QStringLiteral("Options"), QStringLiteral("V"), 77), asInteger);
    QCOMPARE(s.readBool(QStringLiteral("Options"), QStringLiteral("V"), true), asBool);
    QCOMPARE(s.readInteger(QStringLiteral("Options"), QStringLiteral("Missing"), 5), 5);
    QCOMPARE(s.readString(QStringLiteral("Nowhere"), QStringLiteral("V"), QStringLiteral("d")), QStringLiteral("d"));
}

void TestSettingsStore::doublesExact_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("twips") << 1440.0;
    QTest::newRow("long fraction") << 1440.1234567890123;
    QTest::newRow("0.1 + 0.2") << (0.1 + 0.2);
    QTest::newRow("tiny") << 4.9e-324;
    QTest::newRow("huge") << 1.7976931348623157e308;
    QTest::newRow("negative zero") << -0.0;
}

void TestSettingsStore::doublesExact()
{
    QFETCH(double, value);
    {
        TSettingsStore s(storePath());
        s.writeDouble(QStringLiteral("Print"), QStringLiteral("MarginLeft"), value);
        QVERIFY(s.sync());
    }
    TSettingsStore s(storePath());
    const double back = s.readDouble(QStringLiteral("Print"), QStringLiteral("MarginLeft"), 1.0);
    QCOMPARE(memcmp(&back, &value, sizeof value), 0);
}

void TestSettingsStore::subkeysAndDeletion()
{
    TSettingsStore s(storePath());
    for (const char *name : {"zeta", "Alpha", "beta"})
        s.writeString(QStringLiteral("Bookmarks/") + QLatin1String(name), QStringLiteral("Path"), QStringLiteral("p"));
    s.writeString(QStringLiteral("Highlighting"), QStringLiteral("cpp"), QStringLiteral("C++.syn"));
    s.writeString(QStringLiteral("Highlighting"), QStringLiteral("pas"), QStringLiteral("Pascal.syn"));
    QVERIFY(s.sync());

    TSettingsStore r(storePath());
    QCOMPARE(r.subkeys(QStringLiteral("Bookmarks")), (QStringList{"Alpha", "beta", "zeta"}));
    QCOMPARE(r.valueNames(QStringLiteral("Highlighting")), (QStringList{"cpp", "pas"}));
    r.deleteValue(QStringLiteral("Highlighting"), QStringLiteral("cpp"));
    r.deleteKey(QStringLiteral("Bookmarks"));
    QVERIFY(r.sync());

    TSettingsStore t(storePath());
    QVERIFY(t.subkeys(QStringLiteral("Bookmarks")).isEmpty());
    QCOMPARE(t.valueNames(QStringLiteral("Highlighting")), QStringList{QStringLiteral("pas")});
}

void TestSettingsStore::namesWithSeparators()
{
    // Names that look like separators, escapes or INI syntax.
    const QString odd = QStringLiteral(" a/b %2F [d]=e; ");
    {
        TSettingsStore s(storePath());
        s.writeString(TSettingsStore::child(QStringLiteral("Bookmarks"), odd), QStringLiteral("Path"), QStringLiteral("x"));
        s.writeString(QStringLiteral("Associations"), QStringLiteral(".t/x\\y"), QStringLiteral("line\r\nbreak \\ "));
        QVERIFY(s.sync());
    }
    TSettingsStore s(storePath());
    QCOMPARE(s.subkeys(QStringLiteral("Bookmarks")), QStringList{odd});
    QCOMPARE(s.readString(TSettingsStore::child(QStringLiteral("Bookmarks"), odd), QStringLiteral("Path"), {}),
             QStringLiteral("x"));
    QCOMPARE(s.valueNames(QStringLiteral("Associations")), QStringList{QStringLiteral(".t/x\\y")});
    QCOMPARE(s.readString(QStringLiteral("Associations"), QStringLiteral(".t/x\\y"), {}),
             QStringLiteral("line\r\nbreak \\ "));
}

void TestSettingsStore::twoCopiesMerge()
{
    // Two running copies each write their own changes; neither loses the other's.
    TSettingsStore a(storePath());
    TSettingsStore b(storePath());
    a.writeString(QStringLiteral("Documents"), QStringLiteral("File1"), QStringLiteral("/from/a"));
    QVERIFY(a.sync());
    b.writeString(QStringLiteral("Bookmarks/B"), QStringLiteral("Path"), QStringLiteral("/from/b"));
    b.deleteKey(QStringLiteral("Nothing"));
    QVERIFY(b.sync());
    TSettingsStore r(storePath());
    QCOMPARE(r.readString(QStringLiteral("Documents"), QStringLiteral("File1"), {}), QStringLiteral("/from/a"));
    QCOMPARE(r.readString(QStringLiteral("Bookmarks/B"), QStringLiteral("Path"), {}), QStringLiteral("/from/b"));
    QCOMPARE(b.readString(QStringLiteral("Documents"), QStringLiteral("File1"), {}), QStringLiteral("/from/a"));
}

void TestSettingsStore::fileIsPrivate()
{
    TSettingsStore s(storePath());
    s.writeInteger(QStringLiteral("Options"), QStringLiteral("FontSize"), 11);
    QVERIFY(s.sync());
    struct stat st;
    QCOMPARE(stat(QFile::encodeName(storePath()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
    // A store someone widened is narrowed again at the next write.
    chmod(QFile::encodeName(storePath()).constData(), 0644);
    s.writeInteger(QStringLiteral("Options"), QStringLiteral("FontSize"), 12);
    QVERIFY(s.sync());
    QCOMPARE(stat(QFile::encodeName(storePath()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
}

void TestSettingsStore::failedWriteKeepsPreviousFile()
{
    {
        TSettingsStore s(storePath());
        s.writeString(QStringLiteral("Options"), QStringLiteral("FontName"), QStringLiteral("Arial"));
        QVERIFY(s.sync());
    }
    QByteArray before;
    QVERIFY(byteio::readFile(storePath(), before));

    // A file-size limit stops the write part of the way, as a full disk would.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 512;
    setrlimit(RLIMIT_FSIZE, &small);
    bool ok;
    {
        TSettingsStore s(storePath());
        s.writeString(QStringLiteral("Signature"), QStringLiteral("Default"), QString(5000, u'x'));
        ok = s.sync();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!ok);
    QByteArray after;
    QVERIFY(byteio::readFile(storePath(), after));
    QCOMPARE(after, before);
}

void TestSettingsStore::bookmarks()
{
    TSettingsStore s(storePath());
    settingslists::writeBookmark(s, {QStringLiteral("Report"), QStringLiteral("/docs/Report.rtf"), 120});
    settingslists::writeBookmark(s, {QStringLiteral("Letter"), QStringLiteral("/docs/letter.txt"), 7});
    settingslists::recordBookmarkPositions(s, QStringLiteral("/DOCS/LETTER.TXT"), 99);

    // Written at once: a second store on the same file sees them.
    TSettingsStore r(storePath());
    const QList<TBookmark> list = settingslists::readBookmarks(r);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].name, QStringLiteral("Letter"));
    QCOMPARE(list[0].position, 99);
    QCOMPARE(list[1].name, QStringLiteral("Report"));
    QCOMPARE(list[1].path, QStringLiteral("/docs/Report.rtf"));
    QCOMPARE(list[1].position, 120);
    settingslists::deleteBookmark(r, QStringLiteral("Letter"));
    QCOMPARE(settingslists::readBookmarks(TSettingsStore(storePath())).size(), 1);
}

void TestSettingsStore::recentFilesRewritten()
{
    TSettingsStore s(storePath());
    settingslists::writeRecentFiles(s, {QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")});
    settingslists::writeRecentFiles(s, {QStringLiteral("/d")});
    TSettingsStore r(storePath());
    QCOMPARE(settingslists::readRecentFiles(r, 4), QStringList{QStringLiteral("/d")});
}

void TestSettingsStore::buttonMasks()
{
    QCOMPARE(settingslists::buttonMask({true, false, true, true}), quint64(0b1011));
    QList<bool> items(5, true);
    settingslists::applyButtonMask(0b00101, items);
    QCOMPARE(items, (QList<bool>{false, false, true, false, true}));

    // Every item hidden is stored as 0 and comes back as designed.
    const QList<bool> designed{true, false, true};
    QList<bool> restored = designed;
    settingslists::applyButtonMask(settingslists::buttonMask({false, false, false}), restored);
    QCOMPARE(restored, designed);

    // Sixty-four items fit.
    QList<bool> many(64, false);
    many[0] = true;
    QCOMPARE(settingslists::buttonMask(many), quint64(1) << 63);
    TSettingsStore s(storePath());
    settingslists::writeButtons(s, QStringLiteral("Format Bar"), quint64(1) << 63);
    QCOMPARE(settingslists::readButtons(s, QStringLiteral("Format Bar")), quint64(1) << 63);
}

void TestSettingsStore::signature()
{
    TSettingsStore s(storePath());
    settingslists::writeSignature(s, QStringLiteral("Regards,\r\nAnn"));
    QCOMPARE(settingslists::readSignature(TSettingsStore(storePath())), QStringLiteral("Regards,\r\nAnn"));
}

void TestSettingsStore::privateTempFolder()
{
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir->path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("cache"))));
    const QString folder = datafolders::privateTempFolder();
    QCOMPARE(folder, m_dir->path() + QStringLiteral("/quillora/"));
    struct stat st;
    QCOMPARE(stat(QFile::encodeName(folder).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);

    // An existing folder that others could enter is narrowed.
    chmod(QFile::encodeName(folder).constData(), 0777);
    QCOMPARE(datafolders::privateTempFolder(), folder);
    QCOMPARE(stat(QFile::encodeName(folder).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);

    // A link planted in its place is never followed.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QFile::link(m_dir->path(), m_dir->path() + QStringLiteral("/quillora")));
    QVERIFY(datafolders::privateTempFolder() != folder);
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

void TestSettingsStore::autosaveFolder_data()
{
    QTest::addColumn<QString>("state"); // XDG_STATE_HOME, "-" for unset
    QTest::addColumn<QString>("expected"); // below the temporary folder
    QTest::newRow("state home") << "@/st" << "st/Velloran/Quillora/Autosave/";
    QTest::newRow("unset") << "-" << "home/.local/state/Velloran/Quillora/Autosave/";
    QTest::newRow("relative is ignored") << "st" << "home/.local/state/Velloran/Quillora/Autosave/";
}

void TestSettingsStore::autosaveFolder()
{
    QFETCH(QString, state);
    QFETCH(QString, expected);
    const QByteArray oldHome = qgetenv("HOME"), oldState = qgetenv("XDG_STATE_HOME");
    auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        if (oldState.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", oldState);
    });
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("home"));
    qputenv("HOME", QFile::encodeName(dir.filePath("home")));
    if (state == "-")
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.replace("@", dir.path())));

    const QString folder = datafolders::autosaveFolder();
    QCOMPARE(folder, dir.filePath(expected));
    // Every level it had to make is the user's alone; what existed is left be.
    struct stat st;
    for (QString level = folder.chopped(1); level != dir.path(); level = QFileInfo(level).path()) {
        QCOMPARE(stat(QFile::encodeName(level).constData(), &st), 0);
        if (level != dir.filePath("home"))
            QCOMPARE(st.st_mode & 0777, 0700u);
    }
    // An autosave folder others could enter is narrowed; a link in its place is refused.
    chmod(QFile::encodeName(folder).constData(), 0755);
    QCOMPARE(datafolders::autosaveFolder(), folder);
    QCOMPARE(stat(QFile::encodeName(folder).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QFile::link(dir.path(), folder.chopped(1)));
    QCOMPARE(datafolders::autosaveFolder(), QString());
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
