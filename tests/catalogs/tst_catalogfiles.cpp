// Catalog files without a window: what the writer puts on the disk, byte for
// byte, what a damaged file is spared, the catalogs folder's list, and the
// masks that filter a linked folder.
#include "catalogs/Catalog.h"
#include "catalogs/CatalogList.h"
#include "catalogs/ShellLink.h"

#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Joins a fixture name onto the tests' data folder; the source-folder macro is pasted next to a
// string literal, so it must expand to a string literal at build time.
QString dataFile(const QString &name)
{
    return QStringLiteral(QUILLORA_SOURCE_DIR "/tests/catalogs/data/") + name;
}

// Fills TCatalogLink in the order name, src, mask, action; mask and action default to empty, which
// the writer is expected to leave out of the file.
TCatalogLink link(const QString &name, const QString &src, const QString &mask = {}, const QString &action = {})
{
    return {name, src, mask, action};
}

} // namespace

class TestCatalogFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theWriterMatchesTheGoldenFile();
    void aGoldenFileReadsBackByteForByte();
    void linkAttributesAreWrittenAgainInOrder();
    void aDamagedCatalogIsNotWrittenOver();
    void aFailedWriteLeavesTheOldFile();
    void theListNamesTheFilesAndFindsTheDefault();
    void aNewCatalogNeverEmptiesAnExistingOne();
    void deletingACatalogRemovesItsFile();
    void movingFollowsTheTreeRules();
    void masks_data();
    void masks();
};

// Builds root → "Projects & Notes" (→ "Inner <2>" (Report, Sources), Quote link, Empty) and a Top
// link. The ampersand, angle brackets, quotes and CR LF make the golden file pin the escaping as
// well as the layout.
void TestCatalogFiles::theWriterMatchesTheGoldenFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Work.xml"));
    // An empty file is expected to load as a whole, empty catalog, so the tree built below is the
    // file's only content.
    writeFile(path, QByteArray());
    TCatalog catalog;
    QVERIFY(catalog.load(path));
    TXmlElement &root = catalog.root();
    TXmlElement *outer = root.appendChild(TCatalog::newFolder(QStringLiteral("Projects & Notes")));
    TXmlElement *inner = outer->appendChild(TCatalog::newFolder(QStringLiteral("Inner <2>")));
    inner->appendChild(TCatalog::newLink(link(QStringLiteral("Report"), QStringLiteral("/home/ann/report.rtf"), {},
                                              QStringLiteral("open"))));
    inner->appendChild(TCatalog::newLink(link(QStringLiteral("Sources"), QStringLiteral("/home/ann/src"),
                                              QStringLiteral("*.txt;*.rtf"), QStringLiteral("execute"))));
    // No mask or action here, so the golden file also shows that empty attributes are omitted.
    outer->appendChild(TCatalog::newLink(link(QStringLiteral("Quote \"A\""), QStringLiteral("/home/ann/a\r\nb.txt"))));
    outer->appendChild(TCatalog::newFolder(QStringLiteral("Empty")));
    root.appendChild(TCatalog::newLink(link(QStringLiteral("Top"), QStringLiteral("/tmp"), QStringLiteral("*.etf"))));
    QString error;
    QVERIFY2(catalog.save(&error), qPrintable(error));
    // Whole-file comparison, so line endings, attribute order and indentation all count.
    QCOMPARE(fileBytes(path), fileBytes(dataFile(QStringLiteral("nested.xml"))));
}

void TestCatalogFiles::aGoldenFileReadsBackByteForByte()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Copy.xml"));
    const QByteArray golden = fileBytes(dataFile(QStringLiteral("nested.xml")));
    writeFile(path, golden);
    TCatalog catalog;
    QVERIFY(catalog.load(path));
    // In nested.xml, root child 0 is the outer folder; its child 0 is the inner folder and child 1
    // the quoted link.
    const TXmlElement *quote = catalog.root().child(0)->child(1);
    QCOMPARE(TCatalog::kindOf(quote), CatalogKind::Link);
    QCOMPARE(TCatalog::linkOf(quote).name, QStringLiteral("Quote \"A\""));
    QCOMPARE(TCatalog::linkOf(quote).src, QStringLiteral("/home/ann/a\r\nb.txt"));
    QCOMPARE(TCatalog::linkOf(quote).mask, QString());
    // Save is expected to write the tree held in memory, not merge with or check what is on the
    // disk now, so the golden bytes come back.
    writeFile(path, QByteArray("changed on the disk meanwhile"));
    QVERIFY(catalog.save());
    QCOMPARE(fileBytes(path), golden);
}

// Attributes are expected to be written as name, src, mask, action. The unknown "extra" attribute
// is dropped. An empty mask or action vanishes, as the second save shows when the action is
// cleared.
void TestCatalogFiles::linkAttributesAreWrittenAgainInOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Edit.xml"));
    writeFile(path, "<link action=\"open\" extra=\"x\" src=\"/old\" name=\"Old\" />\r\n");
    TCatalog catalog;
    QVERIFY(catalog.load(path));
    TXmlElement *e = catalog.root().child(0);
    TCatalog::setLink(e, link(QStringLiteral("New"), QStringLiteral("/new"), QString(), QStringLiteral("execute")));
    QVERIFY(catalog.save());
    QCOMPARE(fileBytes(path), QByteArray("<link name=\"New\" src=\"/new\" action=\"execute\" />\r\n"));
    TCatalog::setLink(e, link(QStringLiteral("New"), QStringLiteral("/new"), QStringLiteral("*.txt")));
    QVERIFY(catalog.save());
    QCOMPARE(fileBytes(path), QByteArray("<link name=\"New\" src=\"/new\" mask=\"*.txt\" />\r\n"));
}

// A file that fails to parse must stay readable in part but never be saved over. The error starts
// with the native path and a CR LF, and the bytes on the disk stay as they were.
void TestCatalogFiles::aDamagedCatalogIsNotWrittenOver()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Damaged.xml"));
    const QByteArray damaged = fileBytes(dataFile(QStringLiteral("damaged.xml")));
    writeFile(path, damaged);
    TCatalog catalog;
    // load returns false here, yet the partial tree is kept; isWhole records that the read was
    // incomplete.
    QVERIFY(!catalog.load(path));
    QVERIFY(!catalog.isWhole());
    // What was understood is there to look at.
    QVERIFY(catalog.root().childCount() >= 1);
    QCOMPARE(catalog.root().child(0)->attribute(QStringLiteral("name")), QStringLiteral("Kept"));
    // Even a real change to the tree must not unlock saving of an incomplete catalog.
    catalog.root().appendChild(TCatalog::newFolder());
    QString error;
    QVERIFY(!catalog.save(&error));
    QVERIFY2(error.startsWith(QDir::toNativeSeparators(path) + QStringLiteral("\r\n")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("could not be read completely")), qPrintable(error));
    QCOMPARE(fileBytes(path), damaged);
}

// Takes write permission away from the folder so save cannot finish. The error must name the file,
// and the old file's bytes must survive.
void TestCatalogFiles::aFailedWriteLeavesTheOldFile()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Work.xml");
    writeFile(path, "<folder name=\"Old\" />\r\n");
    TCatalog catalog;
    QVERIFY(catalog.load(path));
    catalog.root().appendChild(TCatalog::newFolder(QStringLiteral("New")));
    // No new file can be made beside the old one.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    const bool saved = catalog.save(&error);
    // Permissions come back before any check, because a failing QVERIFY returns at once and would
    // leave a folder that QTemporaryDir could not clean up.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An owner that ignores permissions can still write, so the test skips instead of failing.
    if (saved)
        QSKIP("the folder stayed writable (running as root)");
    QVERIFY(error.startsWith(QDir::toNativeSeparators(path)));
    QCOMPARE(fileBytes(path), QByteArray("<folder name=\"Old\" />\r\n"));
}

// load is expected to create a missing folder and list only .xml files, without their suffix.
// defaultIndex gives -1 on an empty list. It matches names without regard to case and falls back
// to 0 for an unknown name once the list has entries.
void TestCatalogFiles::theListNamesTheFilesAndFindsTheDefault()
{
    QTemporaryDir dir;
    // The trailing slash lets the file names below be joined by plain concatenation.
    const QString folder = dir.filePath(QStringLiteral("Catalogs/"));
    TCatalogList list;
    QVERIFY(list.load(folder));
    QVERIFY(QDir(folder).exists());
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.defaultIndex(QStringLiteral("Work")), -1);
    writeFile(folder + QStringLiteral("Work.xml"), "");
    writeFile(folder + QStringLiteral("Home.xml"), "");
    writeFile(folder + QStringLiteral("notes.txt"), "");
    QVERIFY(list.load(folder));
    QStringList names = list.names();
    // Sorted because the order of a directory listing is not fixed.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("Home"), QStringLiteral("Work")}));
    QCOMPARE(list.name(list.defaultIndex(QStringLiteral("WORK"))), QStringLiteral("Work"));
    QCOMPARE(list.defaultIndex(QStringLiteral("Nowhere")), 0);
    QCOMPARE(list.path(list.defaultIndex(QStringLiteral("home"))), QDir(folder).filePath(QStringLiteral("Home.xml")));
}

// create writes an empty file and returns its index. A name that is taken becomes "Work[1]",
// leaving the old file's content alone. A name with a slash returns -1 with an error and adds no
// entry.
void TestCatalogFiles::aNewCatalogNeverEmptiesAnExistingOne()
{
    QTemporaryDir dir;
    TCatalogList list;
    QVERIFY(list.load(dir.path()));
    const int first = list.create(QStringLiteral("Work"));
    QCOMPARE(first, 0);
    QCOMPARE(fileBytes(list.path(first)), QByteArray());
    writeFile(list.path(first), "<folder name=\"Kept\" />\r\n");
    const int second = list.create(QStringLiteral("Work"));
    QCOMPARE(list.name(second), QStringLiteral("Work[1]"));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("Work.xml"))), QByteArray("<folder name=\"Kept\" />\r\n"));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("Work[1].xml"))), QByteArray());
    QString error;
    QCOMPARE(list.create(QStringLiteral("a/b"), &error), -1);
    QVERIFY(!error.isEmpty());
    QCOMPARE(list.count(), 2);
}

// "One" sits at index 0 because it was created first in an empty folder. remove must drop both the
// list entry and the file.
void TestCatalogFiles::deletingACatalogRemovesItsFile()
{
    QTemporaryDir dir;
    TCatalogList list;
    QVERIFY(list.load(dir.path()));
    list.create(QStringLiteral("One"));
    list.create(QStringLiteral("Two"));
    QVERIFY(list.remove(0));
    QCOMPARE(list.names(), QStringList{QStringLiteral("Two")});
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("One.xml"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Two.xml"))));
}

// In nested.xml, root holds outer(0) and Top(1); outer holds inner(0), the quote link and Empty;
// inner holds Report and Sources. move returns the element's new parent.
void TestCatalogFiles::movingFollowsTheTreeRules()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Move.xml"));
    writeFile(path, fileBytes(dataFile(QStringLiteral("nested.xml"))));
    TCatalog catalog;
    QVERIFY(catalog.load(path));
    TXmlElement *outer = catalog.root().child(0);
    TXmlElement *inner = outer->child(0);
    TXmlElement *top = catalog.root().child(1);
    QVERIFY(!TCatalog::canMove(outer, inner)); // into its own descendant
    QVERIFY(!TCatalog::canMove(outer, outer));
    QVERIFY(TCatalog::canMove(inner, top));
    // Onto a link: just before it, under the link's parent.
    QCOMPARE(TCatalog::move(inner, top), &catalog.root());
    // Placed before Top, root now reads outer(0), inner(1), Top(2).
    QCOMPARE(catalog.root().indexOf(inner), 1);
    // Onto a folder: its last child.
    TXmlElement *report = inner->child(0);
    QCOMPARE(TCatalog::move(report, outer), outer);
    QCOMPARE(outer->child(outer->childCount() - 1), report);
    // For a link, the target is the link's parent. For a folder, it is the folder itself. For
    // null, it is the fallback passed in.
    QCOMPARE(TCatalog::newParentFor(report, &catalog.root()), outer);
    QCOMPARE(TCatalog::newParentFor(inner, &catalog.root()), inner);
    QCOMPARE(TCatalog::newParentFor(nullptr, &catalog.root()), &catalog.root());
}

// Rows pin the mask rules. An empty mask shows everything. "*.*" also matches names without a dot.
// Entries split on ';' and are trimmed. Matching ignores case and covers the whole name. '?' needs
// exactly one character. Brackets are literal.
void TestCatalogFiles::masks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no mask") << "a.bin" << "" << true;
    QTest::newRow("star dot star, no dot") << "README" << "*.*" << true;
    QTest::newRow("first of two") << "notes.txt" << "*.txt;*.rtf" << true;
    QTest::newRow("second of two") << "letter.RTF" << "*.txt;*.rtf" << true;
    QTest::newRow("neither") << "photo.png" << "*.txt;*.rtf" << false;
    QTest::newRow("suffix only in the middle") << "a.txt.bak" << "*.txt" << false;
    QTest::newRow("question mark") << "a1.txt" << "a?.txt" << true;
    QTest::newRow("question mark needs one") << "a.txt" << "a?.txt" << false;
    QTest::newRow("brackets are plain") << "w[1].txt" << "w[1].txt" << true;
    QTest::newRow("spaces around") << "b.rtf" << " *.txt ; *.rtf " << true;
}

// Runs once per row of masks_data.
void TestCatalogFiles::masks()
{
    QFETCH(QString, file);
    QFETCH(QString, mask);
    QFETCH(bool, shown);
    QCOMPARE(TShellLink::matchesMask(file, mask), shown);
}

// Starts a QCoreApplication only, so the tests run without a display.
QTEST_GUILESS_MAIN(TestCatalogFiles)
#include "tst_catalogfiles.moc"
