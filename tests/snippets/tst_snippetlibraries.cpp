// The rules of snippet libraries without a window: the length a rich text
// takes, where wrapped texts go, new library files, what may move where, and
// what is written back.
#include "snippets/SnippetLibraries.h"
#include "snippets/SnippetText.h"
#include "snippets/SnippetTreeModel.h"

#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Finds the element whose "name" is given, anywhere below `from`.
TXmlElement *named(TXmlElement *from, const QString &name)
{
    // Depth first: each child is compared before its own children and before its later siblings,
    // so the first match in document order wins. `from` itself is never compared, so passing a
    // document root also lets the library element be found by its name.
    for (int i = 0; i < from->childCount(); ++i) {
        TXmlElement *c = from->child(i);
        if (c->attribute(QStringLiteral("name")) == name)
            return c;
        if (TXmlElement *found = named(c, name))
            return found;
    }
    // Nothing below `from` carries the name, which includes the case where `from` has no children.
    return nullptr;
}

// Written with CR LF line ends and two spaces of indentation per level.
// movedNodesLandWhereTheyWereDropped expects this same layout back from toBytes, and
// aDamagedLibraryIsNotWrittenBack expects Work.xml to match these bytes after saveAll, so a change
// here means changing those expectations too. Every name is unique across this text and the "Home"
// library of moveRules.
const QByteArray kLibrary =
    "<library name=\"Work\">\r\n"
    "  <folder name=\"Outer\">\r\n"
    "    <folder name=\"Inner\">\r\n"
    "      <snippet name=\"Deep\" start=\"d\" plain=\"True\" />\r\n"
    "    </folder>\r\n"
    "    <snippet name=\"Mid\" start=\"m\" plain=\"True\" />\r\n"
    "  </folder>\r\n"
    "  <snippet name=\"Top\" start=\"t\" end=\"u\" plain=\"False\" />\r\n"
    "</library>\r\n";

} // namespace

// Qt Test runs each private slot as a test in declaration order; a slot ending in _data fills the
// rows that the slot of the same name then runs once per row.
class TestSnippetLibraries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void richLength_data();
    void richLength();
    void wrapPutsTheSelectionBetweenTheTexts();
    void newLibraryFilesCountUp();
    void createdLibraryHoldsOneStartTag();
    void moveRules_data();
    void moveRules();
    void movedNodesLandWhereTheyWereDropped();
    void snippetAttributesAreWrittenInOrder();
    void aDamagedLibraryIsNotWrittenBack();
    void deletingALibraryRemovesItsFile();
    void treeShowsEveryLibraryInOrder();
};

void TestSnippetLibraries::richLength_data()
{
    // Each row gives a rich text and the number of characters it shows. One each for every plain
    // character, escaped backslash or brace, \'hh code (even a bad one such as \'zz), \par, \tab,
    // \lquote, \rdblquote, \cell, \page and \bullet. A nested group counts nothing unless it is a
    // \pict group, which counts one. Control words such as \cellx100, \f0 and \b count nothing.
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<int>("length");
    QTest::newRow("plain words") << QStringLiteral("{\\rtf1 abc}") << 3;
    QTest::newRow("nested groups do not count") << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 ab}") << 2;
    // The letters a and b plus \par make 3; the CR LF after \par adds nothing.
    QTest::newRow("par and its line break") << QStringLiteral("{\\rtf1 ab\\par\r\n}") << 3;
    QTest::newRow("hex code") << QStringLiteral("{\\rtf1 \\'e9t\\'zz}") << 3;
    QTest::newRow("escaped characters") << QStringLiteral("{\\rtf1 \\\\\\{\\}}") << 3;
    QTest::newRow("tab quote dblquote") << QStringLiteral("{\\rtf1 \\tab \\lquote \\rdblquote x}") << 4;
    QTest::newRow("cell but not cellx") << QStringLiteral("{\\rtf1 \\cellx100 a\\cell b}") << 3;
    QTest::newRow("page and bullet") << QStringLiteral("{\\rtf1 \\page \\bullet }") << 2;
    QTest::newRow("picture counts one") << QStringLiteral("{\\rtf1 a{\\pict 0123}b}") << 3;
    // The group {\b x} is nested and counts nothing, and the CR LF after its closing brace is
    // passed over, leaving only "ab": 2.
    QTest::newRow("CR after a group end skips two") << QStringLiteral("{\\rtf1{\\b x}\r\nab}") << 2;
    // \b ends at the brace without swallowing it, the nested {\i x} counts nothing, and only "y"
    // is left: 1.
    QTest::newRow("word ended by a brace") << QStringLiteral("{\\rtf1 \\b{\\i x}y}") << 1;
    // A backslash at the very end adds nothing to the 2 letters before it; an empty string gives
    // 0.
    QTest::newRow("cut short") << QStringLiteral("{\\rtf1 ab\\") << 2;
    QTest::newRow("empty") << QString() << 0;
}

void TestSnippetLibraries::richLength()
{
    QFETCH(QString, rtf);
    QFETCH(int, length);
    QCOMPARE(snippets::richTextLength(rtf), length);
}

void TestSnippetLibraries::wrapPutsTheSelectionBetweenTheTexts()
{
    // "abc" at 4, a start text of 2: end goes after "abc", "abc" selected.
    const snippets::TWrap w = snippets::wrapSelection(4, 3, 2);
    // endAt 9 = 4 + 3 + 2: the selection's start, plus its length, plus the length of the start
    // text put ahead of it. selStart 6 = 4 + 2, and the length stays 3.
    QCOMPARE(w.endAt, 9);
    QCOMPARE(w.selStart, 6);
    QCOMPARE(w.selLength, 3);
    // withoutCR drops each CR and keeps the LF that follows it.
    QCOMPARE(snippets::withoutCR(QStringLiteral("a\r\nb\r\n")), QStringLiteral("a\nb\n"));
}

void TestSnippetLibraries::newLibraryFilesCountUp()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // The folder is passed with its trailing slash, and the result is that folder plus the name;
    // the bare "Work.xml" is used while no such file exists.
    QCOMPARE(TSnippetLibraries::newLibraryPath(folder, QStringLiteral("Work")), folder + QStringLiteral("Work.xml"));
    writeFile(folder + QStringLiteral("Work.xml"), "x");
    // Once the bare name is taken, a bracketed counter starting at 1 is added, and each taken name
    // moves it on: with Work.xml and Work[1].xml taken, the result is Work[2].xml.
    QCOMPARE(TSnippetLibraries::newLibraryPath(folder, QStringLiteral("Work")), folder + QStringLiteral("Work[1].xml"));
    writeFile(folder + QStringLiteral("Work[1].xml"), "x");
    QCOMPARE(TSnippetLibraries::newLibraryPath(folder, QStringLiteral("Work")), folder + QStringLiteral("Work[2].xml"));
}

void TestSnippetLibraries::createdLibraryHoldsOneStartTag()
{
    QTemporaryDir dir;
    TSnippetLibraries libraries;
    // load succeeds on a folder that does not exist yet and leaves it created, as the next line
    // checks.
    QVERIFY(libraries.load(dir.filePath(QStringLiteral("snippets/"))));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("snippets"))).isDir());
    TSnippetLibrary *a = libraries.createLibrary(QStringLiteral("Work"));
    TSnippetLibrary *b = libraries.createLibrary(QStringLiteral("Work"));
    QVERIFY(a && b);
    QCOMPARE(QFileInfo(a->path).fileName(), QStringLiteral("Work.xml"));
    QCOMPARE(QFileInfo(b->path).fileName(), QStringLiteral("Work[1].xml"));
    // A new library's file holds only the empty library element, with no declaration and no line
    // end; in the document that element is the first child of the root.
    QCOMPARE(fileBytes(a->path), QByteArray("<library name=\"Work\"/>"));
    QCOMPARE(b->document.root().child(0)->attribute(QStringLiteral("name")), QStringLiteral("Work"));
    // A name with the characters of the markup reads back as typed.
    TSnippetLibrary *c = libraries.createLibrary(QStringLiteral("R&D \"<x>\""));
    QVERIFY(c && c->whole);
    QCOMPARE(c->document.root().child(0)->attribute(QStringLiteral("name")), QStringLiteral("R&D \"<x>\""));
}

void TestSnippetLibraries::moveRules_data()
{
    // Each row names the dragged element and the drop target, looked up across the two libraries
    // that moveRules loads. Refused: a folder onto itself or onto anything beneath it, and the
    // library element anywhere. Allowed: a snippet or folder onto a folder, a snippet or a library
    // element, including one in another file.
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("folder into its child") << "Outer" << "Inner" << false;
    QTest::newRow("folder onto a snippet inside it") << "Outer" << "Deep" << false;
    QTest::newRow("folder onto itself") << "Outer" << "Outer" << false;
    QTest::newRow("library anywhere") << "Work" << "Inner" << false;
    QTest::newRow("snippet into a folder") << "Top" << "Inner" << true;
    QTest::newRow("inner folder onto the library") << "Inner" << "Work" << true;
    QTest::newRow("snippet before a snippet") << "Deep" << "Top" << true;
    QTest::newRow("into another library") << "Mid" << "Home" << true;
}

void TestSnippetLibraries::moveRules()
{
    QFETCH(QString, dragged);
    QFETCH(QString, target);
    QFETCH(bool, allowed);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Work.xml")), kLibrary);
    writeFile(dir.filePath(QStringLiteral("Home.xml")), "<library name=\"Home\"/>");
    TSnippetLibraries libraries;
    QVERIFY(libraries.load(dir.path()));
    QCOMPARE(libraries.count(), 2);
    // Searches the libraries in load order; since names are unique across both files, that order
    // does not change the result.
    auto find = [&](const QString &name) -> TXmlElement * {
        for (int i = 0; i < libraries.count(); ++i)
            if (TXmlElement *e = named(&libraries.library(i)->document.root(), name))
                return e;
        return nullptr;
    };
    TXmlElement *d = find(dragged);
    TXmlElement *t = find(target);
    QVERIFY(d && t);
    // Both calls must agree: move returns null exactly for the drops that canMove refuses.
    QCOMPARE(TSnippetLibraries::canMove(d, t), allowed);
    QCOMPARE(TSnippetLibraries::move(d, t) != nullptr, allowed);
}

void TestSnippetLibraries::movedNodesLandWhereTheyWereDropped()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Work.xml")), kLibrary);
    TSnippetLibraries libraries;
    QVERIFY(libraries.load(dir.path()));
    TXmlElement &root = libraries.library(0)->document.root();
    // Onto a snippet: just before it, under its parent.
    QVERIFY(TSnippetLibraries::move(named(&root, QStringLiteral("Deep")), named(&root, QStringLiteral("Top"))));
    // Onto a folder: its last child.
    QVERIFY(TSnippetLibraries::move(named(&root, QStringLiteral("Top")), named(&root, QStringLiteral("Inner"))));
    // Deep first went just before Top at library level, leaving Inner empty. Top then became
    // Inner's only child, which leaves Deep last under the library. Each moved element is written
    // with the indentation of its new depth.
    QCOMPARE(libraries.library(0)->document.toBytes(),
             QByteArray("<library name=\"Work\">\r\n"
                        "  <folder name=\"Outer\">\r\n"
                        "    <folder name=\"Inner\">\r\n"
                        "      <snippet name=\"Top\" start=\"t\" end=\"u\" plain=\"False\" />\r\n"
                        "    </folder>\r\n"
                        "    <snippet name=\"Mid\" start=\"m\" plain=\"True\" />\r\n"
                        "  </folder>\r\n"
                        "  <snippet name=\"Deep\" start=\"d\" plain=\"True\" />\r\n"
                        "</library>\r\n"));
}

void TestSnippetLibraries::snippetAttributesAreWrittenInOrder()
{
    TXmlElement e(QStringLiteral("snippet"));
    e.appendAttribute(QStringLiteral("plain"), QStringLiteral("True"));
    e.appendAttribute(QStringLiteral("extra"), QStringLiteral("x"));
    // The fields are name, start text, end text and plain. setSnippet rewrites the attribute list
    // in a fixed order: "extra" is dropped, the old "plain" moves after "start", no "end" is
    // written for an empty end text, and false is written as "False".
    TSnippetLibraries::setSnippet(&e, {QStringLiteral("Sig"), QStringLiteral("a\r\nb"), QString(), false});
    QStringList names;
    for (const auto &a : e.attributes())
        names << a.first;
    QCOMPARE(names, (QStringList{QStringLiteral("name"), QStringLiteral("start"), QStringLiteral("plain")}));
    QCOMPARE(e.attribute(QStringLiteral("plain")), QStringLiteral("False"));
    // With a non-empty end text, "end" goes between "start" and "plain".
    TSnippetLibraries::setSnippet(&e, {QStringLiteral("Sig"), QStringLiteral("a"), QStringLiteral("b"), true});
    names.clear();
    for (const auto &a : e.attributes())
        names << a.first;
    QCOMPARE(names, (QStringList{QStringLiteral("name"), QStringLiteral("start"), QStringLiteral("end"),
                                 QStringLiteral("plain")}));
    // "plain" is read without regard to case; a missing one means plain.
    TXmlElement hand(QStringLiteral("snippet"));
    hand.appendAttribute(QStringLiteral("plain"), QStringLiteral("fALSE"));
    QVERIFY(!TSnippetLibraries::snippetOf(&hand).plain);
    hand.clearAttributes();
    QVERIFY(TSnippetLibraries::snippetOf(&hand).plain);
}

void TestSnippetLibraries::aDamagedLibraryIsNotWrittenBack()
{
    QTemporaryDir dir;
    // Cut off inside a second snippet tag, so the text is not well-formed.
    const QByteArray damaged = "<library name=\"Old\">\r\n  <snippet name=\"A\" start=\"a\" plain=\"True\" />\r\n  <snip";
    writeFile(dir.filePath(QStringLiteral("Old.xml")), damaged);
    writeFile(dir.filePath(QStringLiteral("Work.xml")), kLibrary);
    TSnippetLibraries libraries;
    // load still succeeds and counts the damaged file as a library.
    QVERIFY(libraries.load(dir.path()));
    QCOMPARE(libraries.count(), 2);
    QStringList skipped;
    // saveAll returns its failures and fills `skipped` with the paths it did not write. The
    // damaged library is listed as skipped, not as failed, and both files keep their bytes.
    const QStringList failures = libraries.saveAll(&skipped);
    QVERIFY(failures.isEmpty());
    QCOMPARE(skipped, QStringList{dir.filePath(QStringLiteral("Old.xml"))});
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("Old.xml"))), damaged);
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("Work.xml"))), kLibrary);
}

void TestSnippetLibraries::deletingALibraryRemovesItsFile()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Work.xml")), kLibrary);
    TSnippetLibraries libraries;
    QVERIFY(libraries.load(dir.path()));
    TSnippetTreeModel model(libraries);
    QCOMPARE(model.rowCount(), 1);
    // Removing the top-level row also deletes the file from disk and drops the library from
    // `libraries`.
    QVERIFY(model.removeLibrary(model.index(0, 0)));
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Work.xml"))));
    QCOMPARE(libraries.count(), 0);
}

void TestSnippetLibraries::treeShowsEveryLibraryInOrder()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Work.xml")), kLibrary);
    // One file with three top-level elements. Each element becomes its own top-level row, the
    // "other" one included, so the two files give four rows.
    writeFile(dir.filePath(QStringLiteral("Two.xml")), "<library name=\"A\"/><library name=\"B\"/><other name=\"C\"/>");
    TSnippetLibraries libraries;
    QVERIFY(libraries.load(dir.path()));
    TSnippetTreeModel model(libraries);
    QStringList top;
    for (int r = 0; r < model.rowCount(); ++r)
        top << model.index(r, 0).data().toString();
    top.sort();
    QCOMPARE(top, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("Work")}));
    TSnippetLibrary *workFile = nullptr;
    for (int i = 0; i < libraries.count(); ++i)
        if (libraries.library(i)->path.endsWith(QLatin1String("Work.xml")))
            workFile = libraries.library(i);
    QVERIFY(workFile);
    const QModelIndex work = model.indexOf(workFile->document.root().child(0));
    QCOMPARE(work.data().toString(), QStringLiteral("Work"));
    // The ImageRole numbers: 0 for the library, 1 for a collapsed folder, 2 for that folder once
    // setExpanded opens it, 3 for a snippet, and -1 for an element of another kind.
    QCOMPARE(work.data(TSnippetTreeModel::ImageRole).toInt(), 0);
    const QModelIndex outer = model.index(0, 0, work);
    QCOMPARE(outer.data().toString(), QStringLiteral("Outer"));
    QCOMPARE(outer.data(TSnippetTreeModel::ImageRole).toInt(), 1);
    model.setExpanded(outer, true);
    QCOMPARE(outer.data(TSnippetTreeModel::ImageRole).toInt(), 2);
    QCOMPARE(model.index(1, 0, work).data(TSnippetTreeModel::ImageRole).toInt(), 3);
    // parent() must lead back the way index() went: from Inner to "Outer", and from "Outer" to
    // "Work".
    QCOMPARE(model.parent(model.index(0, 0, outer)), outer);
    QCOMPARE(model.parent(outer), work);
    // The element of another kind has no picture.
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.index(r, 0).data().toString() == QLatin1String("C"))
            QCOMPARE(model.index(r, 0).data(TSnippetTreeModel::ImageRole).toInt(), -1);
}

// Runs the tests under a QCoreApplication, with no window system.
QTEST_GUILESS_MAIN(TestSnippetLibraries)
#include "tst_snippetlibraries.moc"
