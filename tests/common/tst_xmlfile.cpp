/*
 * Tests TXmlDocument and TXmlElement. It builds a tree and checks it is written byte for byte like
 * a golden file, then read back the same. Hand-made input must be tolerated, and input the reader
 * cannot keep must stop with a line-numbered error. It also covers editing attributes, moving
 * elements, and saving over an existing file. Trees are compared through outline(), which renders
 * each element with its attributes in order, so two trees match only when names, order and values
 * all match.
 */
#include "common/XmlFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // Gives an empty array when the file cannot be opened, and callers check for that with
    // isEmpty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString golden(const char *name)
{
    // QUILLORA_SOURCE_DIR is a string-literal macro joined at compile time, and the golden files
    // are read from beneath it.
    return QStringLiteral(QUILLORA_SOURCE_DIR "/tests/common/data/") + QLatin1String(name);
}

// An outline of the tree, one element per line, attributes in their order:
// "library[name=Work]" with children indented by two spaces.
void outline(const TXmlElement &e, int level, QStringList &out)
{
    // Worked line: an element at level 1 named folder with name=F becomes "  folder[name=F]", and
    // several attributes are joined with '|'.
    QString line = QString(level * 2, u' ') + e.name();
    QStringList attrs;
    for (const auto &a : e.attributes())
        attrs << a.first + u'=' + a.second;
    if (!attrs.isEmpty())
        line += u'[' + attrs.join(u'|') + u']';
    out << line;
    for (int i = 0; i < e.childCount(); ++i)
        outline(*e.child(i), level + 1, out);
}

QString outline(const TXmlDocument &doc)
{
    QStringList out;
    // The document's root only holds the top-level elements, so it prints no line of its own.
    for (int i = 0; i < doc.root().childCount(); ++i)
        outline(*doc.root().child(i), 0, out);
    return out.join(u'\n');
}

} // namespace

class TestXmlFile : public QObject
{
    Q_OBJECT

private slots:
    // The writer's layout byte for byte: nested folders, plain and rich
    // values, every escaped character, CR LF inside a value, an empty folder.
    void writerMatchesGoldenFile()
    {
        // addTopLevel adds an element under the root, and appendChild returns the new child so its
        // attributes can be set.
        TXmlDocument doc;
        TXmlElement *lib = doc.addTopLevel(QStringLiteral("library"));
        lib->setAttribute(QStringLiteral("name"), QStringLiteral("Work & Play"));
        TXmlElement *letters = lib->appendChild(QStringLiteral("folder"));
        letters->setAttribute(QStringLiteral("name"), QStringLiteral("Letters"));
        TXmlElement *formal = letters->appendChild(QStringLiteral("folder"));
        formal->setAttribute(QStringLiteral("name"), QStringLiteral("Formal <old>"));
        TXmlElement *greeting = formal->appendChild(QStringLiteral("snippet"));
        greeting->setAttribute(QStringLiteral("name"), QStringLiteral("Greeting"));
        greeting->setAttribute(QStringLiteral("start"), QStringLiteral("Dear Sir or Madam,\r\n\r\n"));
        greeting->setAttribute(QStringLiteral("plain"), QStringLiteral("True"));
        TXmlElement *quote = letters->appendChild(QStringLiteral("snippet"));
        quote->setAttribute(QStringLiteral("name"), QStringLiteral("Quote \"this\""));
        quote->setAttribute(QStringLiteral("start"), QStringLiteral("<q>"));
        quote->setAttribute(QStringLiteral("end"), QStringLiteral("</q>"));
        quote->setAttribute(QStringLiteral("plain"), QStringLiteral("True"));
        lib->appendChild(QStringLiteral("folder"))->setAttribute(QStringLiteral("name"), QStringLiteral("Empty"));
        TXmlElement *bold = lib->appendChild(QStringLiteral("snippet"));
        bold->setAttribute(QStringLiteral("name"), QStringLiteral("Bold"));
        bold->setAttribute(QStringLiteral("start"), QStringLiteral("{\\rtf1\\ansi {\\b bold}\\par\r\n}"));
        bold->setAttribute(QStringLiteral("end"), QStringLiteral("{\\rtf1\\ansi \\par\r\n}"));
        bold->setAttribute(QStringLiteral("plain"), QStringLiteral("False"));
        TXmlElement *literal = lib->appendChild(QStringLiteral("snippet"));
        // A name holding "&#10;" and a non-ASCII letter, and a value holding "&amp;", show that
        // the writer escapes each ampersand instead of passing an entity through.
        literal->setAttribute(QStringLiteral("name"), QString::fromUtf8("Literal &#10; and \xC3\xA9"));
        literal->setAttribute(QStringLiteral("start"), QStringLiteral("&amp;"));
        literal->setAttribute(QStringLiteral("plain"), QStringLiteral("True"));

        const QByteArray expected = fileBytes(golden("library.xml"));
        QVERIFY(!expected.isEmpty());
        // The comparison is byte for byte, so line ends, quoting and escapes must all match the
        // golden file exactly.
        QCOMPARE(doc.toBytes(), expected);

        // What the writer writes reads back as the same tree, and writes again
        // as the same bytes.
        TXmlDocument again;
        QVERIFY2(again.parse(expected), qPrintable(again.errorString()));
        QCOMPARE(outline(again), outline(doc));
        QCOMPARE(again.toBytes(), expected);
        // The chain goes root, library, Letters, Formal, Greeting. The CR LF inside the value
        // survives both writing and reading.
        QCOMPARE(again.root().child(0)->child(0)->child(0)->child(0)->attribute(QStringLiteral("start")),
                 QStringLiteral("Dear Sir or Madam,\r\n\r\n"));
    }

    void reader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("error");

        QTest::newRow("new library, no space, no line break")
            << QByteArray("<library name=\"Work\"/>") << true << QStringLiteral("library[name=Work]") << QString();
        QTest::newRow("nested on one line")
            << QByteArray("<library name=\"L\"><folder name=\"F\"><snippet name=\"S\" start=\"x\" plain=\"True\"/></folder></library>")
            << true << QStringLiteral("library[name=L]\n  folder[name=F]\n    snippet[name=S|start=x|plain=True]") << QString();
        QTest::newRow("hand-made, attributes missing")
            << QByteArray("<library>\n  <snippet />\n  <folder name=\"F\">\n  </folder>\n</library>\n")
            << true << QStringLiteral("library\n  snippet\n  folder[name=F]") << QString();
        QTest::newRow("declaration and tabs tolerated")
            << QByteArray("<?xml version=\"1.0\"?>\n<library\tname = \"A\"\n   other='b'/>")
            << true << QStringLiteral("library[name=A|other=b]") << QString();
        // Attribute names are case-sensitive, and repeated names are all kept in their order.
        QTest::newRow("first of a repeated name wins, both kept")
            << QByteArray("<library name=\"one\" name=\"two\" Name=\"three\" />")
            << true << QStringLiteral("library[name=one|name=two|Name=three]") << QString();
        QTest::newRow("several top-level elements")
            << QByteArray("<library name=\"A\" />\r\n<library name=\"B\" />\r\n")
            << true << QStringLiteral("library[name=A]\nlibrary[name=B]") << QString();
        // Entities are decoded in one pass, so "&amp;#10;" yields the text "&#10;" rather than a
        // line feed. Unknown entities and a lone '&' stay as written.
        QTest::newRow("entities in one pass")
            << QByteArray("<s v=\"&amp;#10;|&amp;lt;|&#10;|&#x41;|&apos;|&bogus;|&\" />")
            << true << QStringLiteral("s[v=&#10;|&lt;|\n|A|'|&bogus;|&]") << QString();
        // Bytes that are not valid UTF-8 are still read, and the row expects the accented letter.
        QTest::newRow("ANSI file")
            << QByteArray("<library name=\"Caf\xE9\" />") << true << QString::fromUtf8("library[name=Caf\xC3\xA9]") << QString();

        // Each failing row keeps the tree read up to the error, reports isWhole false, and gives
        // an error that names the line.
        QTest::newRow("cut short inside a tag")
            << QByteArray("<library name=\"L\">\r\n  <snippet name=\"A\" />\r\n  <snippet na")
            << false << QStringLiteral("library[name=L]\n  snippet[name=A]") << QStringLiteral("line 3: a tag that is not closed");
        QTest::newRow("cut short after a tag")
            << QByteArray("<library name=\"L\">\r\n  <folder name=\"F\">\r\n    <snippet name=\"A\" />\r\n")
            << false << QStringLiteral("library[name=L]\n  folder[name=F]\n    snippet[name=A]") << QStringLiteral("line 4: <folder> is not closed");
        QTest::newRow("text between tags")
            << QByteArray("<library name=\"L\">hello<snippet name=\"A\" /></library>")
            << false << QStringLiteral("library[name=L]\n  snippet[name=A]") << QStringLiteral("line 1: text outside a tag");
        QTest::newRow("comment")
            << QByteArray("<library name=\"L\">\n<!-- keep > me -->\n<snippet name=\"A\" /></library>")
            << false << QStringLiteral("library[name=L]\n  snippet[name=A]") << QStringLiteral("line 2: a comment (it would be lost)");
        QTest::newRow("value without quotes")
            << QByteArray("<library name=L />") << false << QStringLiteral("library")
            << QStringLiteral("line 1: an attribute of <library> is not understood");
        QTest::newRow("stray end tag")
            << QByteArray("<library name=\"L\" />\n</folder>") << false << QStringLiteral("library[name=L]")
            << QStringLiteral("line 2: </folder> closes nothing");
        // kMaxDepth + 5 opening tags on a single line, and the reader stops at the limit.
        QTest::newRow("nested too deeply")
            << QByteArray("<a>").repeated(TXmlDocument::kMaxDepth + 5) << false
            << QString() << QStringLiteral("line 1: elements nested too deeply");
        // Empty input counts as whole and yields no elements.
        QTest::newRow("empty file") << QByteArray() << true << QString() << QString();
    }

    void reader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        QFETCH(QString, tree);
        QFETCH(QString, error);
        TXmlDocument doc;
        QCOMPARE(doc.parse(bytes), whole);
        QCOMPARE(doc.isWhole(), whole);
        QCOMPARE(doc.errorString(), error);
        // The deep row's outline would be long, so it is checked by its depth instead.
        if (QByteArray(QTest::currentDataTag()) == "nested too deeply") {
            // What was read before the limit stays, one element per level.
            int depth = 0;
            // Walks the first children down from the root, counting one per element, so the count
            // equals the number of levels that were read.
            for (const TXmlElement *e = &doc.root(); e->childCount() > 0; e = e->child(0))
                ++depth;
            QCOMPARE(depth, TXmlDocument::kMaxDepth);
            return;
        }
        QCOMPARE(outline(doc), tree);
    }

    // Attribute look-ups compare names exactly; setting replaces the first
    // value in place, so the written order stays as it was.
    void attributes()
    {
        TXmlDocument doc;
        QVERIFY(doc.parse("<snippet name=\"a\" start=\"b\" plain=\"True\" />"));
        TXmlElement *s = doc.root().child(0);
        // Looking up "Name" does not find name, so the given default comes back.
        QCOMPARE(s->attribute(QStringLiteral("Name"), QStringLiteral("none")), QStringLiteral("none"));
        s->setAttribute(QStringLiteral("start"), QStringLiteral("c"));
        s->setAttribute(QStringLiteral("end"), QStringLiteral("d"));
        // start is changed where it stands, and end is appended after plain. The output ends in CR
        // LF.
        QCOMPARE(doc.toBytes(), QByteArray("<snippet name=\"a\" start=\"c\" plain=\"True\" end=\"d\" />\r\n"));
        s->removeAttribute(QStringLiteral("plain"));
        QVERIFY(!s->hasAttribute(QStringLiteral("plain")));
    }

    // Moving an element keeps everything below it; an element cannot be put
    // inside itself.
    void movingElements()
    {
        TXmlDocument doc;
        QVERIFY(doc.parse("<l><f name=\"1\"><f name=\"2\"><s name=\"x\"/></f></f><s name=\"y\"/></l>"));
        TXmlElement *lib = doc.root().child(0);
        TXmlElement *outer = lib->child(0);
        TXmlElement *inner = outer->child(0);
        // isWithin holds in one direction only: inner lies within outer, but not the other way
        // round.
        QVERIFY(inner->isWithin(outer));
        QVERIFY(!outer->isWithin(inner));
        TXmlElement *y = lib->child(1);
        // takeChild detaches y and insertChild puts it first. Taking it out again and appending it
        // to inner moves it two levels down, and its parent follows.
        lib->insertChild(0, lib->takeChild(y));
        inner->appendChild(lib->takeChild(y));
        QCOMPARE(outline(doc), QStringLiteral("l\n  f[name=1]\n    f[name=2]\n      s[name=x]\n      s[name=y]"));
        QCOMPARE(y->parent(), inner);
    }

    // Saving replaces the file only once the new one is complete; a save that
    // cannot be made says why and leaves the old file as it was.
    void saving()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Work.xml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old contents");
        f.close();

        TXmlDocument doc;
        doc.addTopLevel(QStringLiteral("library"))->setAttribute(QStringLiteral("name"), QStringLiteral("Work"));
        QString error;
        // save reports any failure through the error string.
        QVERIFY2(doc.save(path, &error), qPrintable(error));
        // The old contents are replaced, and the written line ends in CR LF.
        QCOMPARE(fileBytes(path), QByteArray("<library name=\"Work\" />\r\n"));

        TXmlDocument loaded;
        QVERIFY(loaded.load(path));
        QCOMPARE(outline(loaded), QStringLiteral("library[name=Work]"));

        // A folder the new file cannot be written into (root writes anywhere,
        // so there the case cannot be made).
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // The probe shows whether removing write access really blocks file creation for this
        // process, and only then is the failing save checked.
        QFile probe(dir.filePath(QStringLiteral("probe")));
        if (!probe.open(QIODevice::WriteOnly)) {
            // The change makes the tree differ from the file, so an unchanged file proves the
            // failed save left it alone.
            doc.root().child(0)->setAttribute(QStringLiteral("name"), QStringLiteral("Changed"));
            QVERIFY(!doc.save(path, &error));
            QVERIFY(!error.isEmpty());
            QCOMPARE(fileBytes(path), QByteArray("<library name=\"Work\" />\r\n"));
        }
        probe.close();
        // Write access is restored so the temporary folder can be deleted.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QString notSaved;
        // A path through folders that do not exist also fails, with a reason.
        QVERIFY(!doc.save(dir.filePath(QStringLiteral("no/such/folder/Work.xml")), &notSaved));
        QVERIFY(!notSaved.isEmpty());

        TXmlDocument missing;
        // Loading a file that does not exist fails, leaves the document not whole, and sets an
        // error.
        QVERIFY(!missing.load(dir.filePath(QStringLiteral("none.xml"))));
        QVERIFY(!missing.isWhole());
        QVERIFY(!missing.errorString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestXmlFile)
#include "tst_xmlfile.moc"
