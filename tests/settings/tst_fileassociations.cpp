#include "common/ByteIO.h"
#include "settings/FileAssociations.h"
#include "settings/MimeAppsList.h"
#include "settings/SettingsStore.h"

#include <QFileInfo>
#include <QtTest>

class TestFileAssociations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void associateAndRestore();
    void mimeAppsListKeepsOtherLines();
    void iconAndContextMenu();
    void anInstalledProgramUsesItsInstalledEntry();

private:
    TAssociationPaths paths() const
    {
        return {m_dir->filePath(QStringLiteral("applications")), m_dir->filePath(QStringLiteral("mime")),
                m_dir->filePath(QStringLiteral("mimeapps.list")), QStringLiteral("/opt/Quillora App/quillora"), QString()};
    }
    QString read(const QString &name) const
    {
        QByteArray b;
        byteio::readFile(m_dir->filePath(name), b);
        return QString::fromUtf8(b);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileAssociations::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestFileAssociations::associateAndRestore()
{
    QVERIFY(byteio::writeFileAtomically(m_dir->filePath(QStringLiteral("mimeapps.list")),
                                        "[Default Applications]\ntext/plain=org.gnome.gedit.desktop;\n"));
    TSettingsStore store(m_dir->filePath(QStringLiteral("Quillora.ini")));
    TFileAssociations assoc(store, paths());
    const QString etfType = TFileAssociations::mimeTypeForExtension(QStringLiteral(".etf"));
    QCOMPARE(etfType, QStringLiteral("application/x-quillora-etf"));

    TAssociationChoice none;
    TAssociationChoice both;
    both.extensions = {QStringLiteral(".txt"), QStringLiteral(".etf")};
    QVERIFY(assoc.apply(both, none));

    TMimeAppsList list(m_dir->filePath(QStringLiteral("mimeapps.list")));
    QCOMPARE(list.defaultFor(QStringLiteral("text/plain")), QStringLiteral("quillora.desktop"));
    QCOMPARE(list.defaultFor(etfType), QStringLiteral("quillora.desktop"));
    // What each extension had before is remembered, written at once.
    TSettingsStore fresh(m_dir->filePath(QStringLiteral("Quillora.ini")));
    QCOMPARE(fresh.readString(QStringLiteral("Associations"), QStringLiteral(".txt"), QStringLiteral("?")),
             QStringLiteral("org.gnome.gedit.desktop"));
    QCOMPARE(fresh.readString(QStringLiteral("Associations"), QStringLiteral(".etf"), QStringLiteral("?")), QString());
    QCOMPARE(assoc.current().extensions, (QStringList{".etf", ".txt"}));
    QVERIFY(read(QStringLiteral("applications/quillora.desktop")).contains(QStringLiteral("MimeType=text/plain;application/x-quillora-etf;")));
    QVERIFY(read(QStringLiteral("mime/packages/quillora.xml")).contains(QStringLiteral("*.etf")));

    // Removing both: .txt gets its previous application back, .etf (which had
    // none) loses its entry.
    QVERIFY(assoc.apply(none, both));
    TMimeAppsList after(m_dir->filePath(QStringLiteral("mimeapps.list")));
    QCOMPARE(after.defaultFor(QStringLiteral("text/plain")), QStringLiteral("org.gnome.gedit.desktop"));
    QCOMPARE(after.defaultFor(etfType), QString());
    QVERIFY(store.valueNames(QStringLiteral("Associations")).isEmpty());
    QVERIFY(assoc.current().extensions.isEmpty());

    // Applying the same choice again changes nothing.
    QVERIFY(!assoc.apply(none, none));
}

void TestFileAssociations::mimeAppsListKeepsOtherLines()
{
    const QByteArray original = "# managed by hand\n[Added Associations]\ntext/plain=a.desktop;b.desktop;\n\n"
                                "[Default Applications]\nimage/png=viewer.desktop;\n\n[Removed Associations]\n";
    const QString path = m_dir->filePath(QStringLiteral("mimeapps.list"));
    QVERIFY(byteio::writeFileAtomically(path, original));
    TMimeAppsList list(path);
    list.setDefault(QStringLiteral("text/rtf"), QStringLiteral("quillora.desktop"));
    QVERIFY(list.save());
    QCOMPARE(read(QStringLiteral("mimeapps.list")),
             QStringLiteral("# managed by hand\n[Added Associations]\ntext/plain=a.desktop;b.desktop;\n\n"
                            "[Default Applications]\nimage/png=viewer.desktop;\ntext/rtf=quillora.desktop;\n\n"
                            "[Removed Associations]\n"));
    TMimeAppsList again(path);
    again.removeDefault(QStringLiteral("text/rtf"));
    QVERIFY(again.save());
    QCOMPARE(read(QStringLiteral("mimeapps.list")).toUtf8(), original);
}

void TestFileAssociations::iconAndContextMenu()
{
    TSettingsStore store(m_dir->filePath(QStringLiteral("Quillora.ini")));
    TFileAssociations assoc(store, paths());
    TAssociationChoice before;
    TAssociationChoice wanted;
    wanted.iconChoice = 2;
    wanted.contextMenu = true;
    QVERIFY(assoc.apply(wanted, before));
    const TAssociationChoice now = assoc.current();
    QCOMPARE(now.iconChoice, 2);
    QVERIFY(now.contextMenu);
    // The program path with a blank is quoted for the desktop's launcher.
    QVERIFY(read(QStringLiteral("applications/quillora.desktop"))
                .contains(QStringLiteral("Exec=\"/opt/Quillora App/quillora\" %f")));
    wanted.contextMenu = false;
    QVERIFY(assoc.apply(wanted, now));
    QVERIFY(!assoc.current().contextMenu);
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("applications/quillora-open-with.desktop"))));
}

// Run from an installed prefix, the desktop's entry is the installed one: the
// user's folder gets an entry of that id only while the user wants what it
// lacks, and the entry from the build folder's way is never written.
void TestFileAssociations::anInstalledProgramUsesItsInstalledEntry()
{
    const QString prefix = m_dir->filePath(QStringLiteral("prefix"));
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin")));
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/share/applications")));
    const QString program = prefix + QStringLiteral("/bin/quillora");
    QVERIFY(byteio::writeFileAtomically(program, "#!/bin/sh\n"));
    QCOMPARE(TAssociationPaths::installedEntryFor(program), QString()); // no entry installed
    const QString installed = prefix + QStringLiteral("/share/applications/quillora.desktop");
    QVERIFY(QFile::copy(QStringLiteral(PACKAGING_DIR "/quillora.desktop"), installed));
    QCOMPARE(TAssociationPaths::installedEntryFor(program), QFileInfo(installed).absoluteFilePath());
    QCOMPARE(TAssociationPaths::installedEntryFor(QStringLiteral("/opt/Quillora App/quillora")), QString());

    TAssociationPaths p = paths();
    p.programPath = program;
    p.installedEntry = TAssociationPaths::installedEntryFor(program);
    TSettingsStore store(m_dir->filePath(QStringLiteral("Quillora.ini")));
    TFileAssociations assoc(store, p);
    const QString own = QStringLiteral("applications/quillora.desktop");

    TAssociationChoice none;
    TAssociationChoice text;
    text.extensions = {QStringLiteral(".txt"), QStringLiteral(".rtf")};
    QVERIFY(assoc.apply(text, none));
    QVERIFY(!QFile::exists(m_dir->filePath(own))); // the installed entry offers both
    TMimeAppsList list(p.mimeAppsList);
    QCOMPARE(list.defaultFor(QStringLiteral("text/plain")), QStringLiteral("quillora.desktop"));
    QCOMPARE(assoc.current().extensions, (QStringList{".rtf", ".txt"}));

    // An extension the installed entry does not list, and another icon: an
    // entry made from the installed one, with the same start command.
    TAssociationChoice more = text;
    more.extensions << QStringLiteral(".zzq");
    more.iconChoice = 2;
    QVERIFY(assoc.apply(more, text));
    const QString entry = read(own);
    QVERIFY2(entry.contains(QStringLiteral("\nExec=quillora %F\n")), qPrintable(entry));
    QVERIFY(entry.contains(QStringLiteral("\nIcon=text-x-generic\n")));
    QVERIFY(entry.contains(QStringLiteral("application/x-quillora-etf;application/x-quillora-zzq;\n")));
    QVERIFY(!entry.contains(QStringLiteral("/bin/quillora")));
    QCOMPARE(assoc.current().iconChoice, 2);

    // Back to what the installed entry offers: the user's copy goes away.
    QVERIFY(assoc.apply(text, more));
    QVERIFY(!QFile::exists(m_dir->filePath(own)));
}

QTEST_GUILESS_MAIN(TestFileAssociations)
#include "tst_fileassociations.moc"
