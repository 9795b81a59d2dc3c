// The address book's file and the harvesting of addresses from text, without
// a window: the bytes of "Contacts.xml" as written, what reading takes from
// hand-made files, and the addresses found in texts and files.
#include "mail/AddressHarvest.h"
#include "mail/ContactList.h"

#include "TestFolders.h"

#include <QTemporaryDir>
#include <QTest>

// Each test that writes files uses its own subfolder of m_dir, and QTemporaryDir deletes the whole
// folder when the test object is destroyed; the harvesting tests work on strings and do not touch
// it.
class TstContactList : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Pins the exact bytes written: one self-closing contact element per line ending in CR LF, and
    // no root element. Attribute values escape & " < > as entities, and CR and LF as &#13;&#10;.
    // An empty description is still written as description="".
    void goldenFile()
    {
        TContactList list;
        list.contacts = {{"ann&bob@example.org", "Ann \"A\" <boss>\r\nline two"}, {"carl@example.com", ""}};
        // The folder "new/folder" does not exist yet, so the save below succeeds only if saving
        // creates the missing folders.
        const QString path = TContactList::fileIn(m_dir.filePath("new/folder"));
        QCOMPARE(path, m_dir.filePath("new/folder/Contacts.xml"));
        QString error;
        QVERIFY2(list.save(path, &error), qPrintable(error));
        QCOMPARE(fileBytes(path),
                 QByteArray("<contact address=\"ann&amp;bob@example.org\" description=\"Ann &quot;A&quot; "
                            "&lt;boss&gt;&#13;&#10;line two\" />\r\n"
                            "<contact address=\"carl@example.com\" description=\"\" />\r\n"));
        TContactList back;
        QVERIFY(back.load(path));
        // The round trip shows that reading undoes every escape, including the CR LF inside the
        // first description.
        QCOMPARE(back.contacts, list.contacts);
    }

    // A file that is not there counts as an empty address book, not as a failure: load returns
    // true and leaves no error text.
    void emptyAndMissing()
    {
        TContactList list;
        QVERIFY(list.load(m_dir.filePath("nowhere/Contacts.xml")));
        QVERIFY(list.contacts.isEmpty());
        QVERIFY(list.errorString().isEmpty());
        const QString path = m_dir.filePath("empty/Contacts.xml");
        QVERIFY(list.save(path));
        // An empty list is saved as a zero-byte file, with no header or root element.
        QCOMPARE(fileBytes(path), QByteArray());
    }

    // Any top-level element is a contact; a missing description is empty.
    void handMadeFile()
    {
        const QString path = m_dir.filePath("hand/Contacts.xml");
        QDir().mkpath(m_dir.filePath("hand"));
        // The first element is named "person" and lists description before address, and it is
        // still read as a contact. The third element has no address, so it gives an empty address.
        writeFile(path, "<person description=\"First\" address=\"a@b.c\"/><contact address=\"d@e.f\" />\n"
                        "<contact description=\"none\" />\r\n");
        TContactList list;
        QVERIFY(list.load(path));
        QCOMPARE(list.contacts,
                 (QList<TContact>{{"a@b.c", "First"}, {"d@e.f", ""}, {"", "none"}}));
    }

    // A damaged file: the contacts before the damage are read, the error
    // says so, and writing keeps the old bytes beside the new file.
    void damagedFileIsKept()
    {
        const QString path = m_dir.filePath("damaged/Contacts.xml");
        QDir().mkpath(m_dir.filePath("damaged"));
        // The second element's address value is never closed, so reading stops there.
        const QByteArray old = "<contact address=\"a@b.c\" description=\"\" />\r\n<contact address=\"broken\r\n";
        writeFile(path, old);
        TContactList list;
        QVERIFY(!list.load(path));
        QVERIFY(!list.errorString().isEmpty());
        QCOMPARE(list.contacts, (QList<TContact>{{"a@b.c", ""}}));
        QVERIFY(list.save(path));
        // The unreadable original keeps its bytes under the name with ".damaged" added, while the
        // file itself holds only what was read.
        QCOMPARE(fileBytes(path + ".damaged"), old);
        QCOMPARE(fileBytes(path), QByteArray("<contact address=\"a@b.c\" description=\"\" />\r\n"));
    }

    // As the rows show, an address is the run of ASCII letters, digits, '.', '-' and '_' on both
    // sides of one "@". A second "@" starts a new run, and any other character ends a run,
    // including '+', ':', ',', ';', spaces and letters beyond ASCII. A lone "@" is taken even with
    // nothing on either side of it.
    void harvest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("two, the second with its full stop")
            << "Write to ann@x.org or to bob@y.com." << QStringList{"ann@x.org", "bob@y.com."};
        QTest::newRow("lone at sign") << "a @ b" << QStringList{"@"};
        QTest::newRow("two at signs in a run") << "a@b@c" << QStringList{"a@b", "@c"};
        QTest::newRow("inside markup") << "<a href=\"mailto:John.Smith@Mail-1.example_2.com\">"
                                       << QStringList{"John.Smith@Mail-1.example_2.com"};
        QTest::newRow("plus is not taken") << "x+y@z.org" << QStringList{"y@z.org"};
        QTest::newRow("letters beyond ASCII end the run") << QString::fromUtf8("jörg@ex.de") << QStringList{"rg@ex.de"};
        QTest::newRow("csv") << "Ann,ann@x.org\r\nBob;bob@y.org\r\n" << QStringList{"ann@x.org", "bob@y.org"};
        QTest::newRow("none") << "no address here" << QStringList{};
        QTest::newRow("at the edges") << "@start end@" << QStringList{"@start", "end@"};
    }
    void harvest()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QCOMPARE(addressharvest::addressesIn(text), found);
    }

    void harvestFile()
    {
        const QString path = m_dir.filePath("list.html");
        // Not UTF-8: the bytes are taken one by one.
        writeFile(path, "<p>J\xf6rg &lt;joerg@example.de&gt;, <b>eve@example.org</b></p>\n");
        QStringList found;
        QString error;
        // QVERIFY2 prints the error text if reading fails.
        QVERIFY2(addressharvest::addressesInFile(path, &found, &error), qPrintable(error));
        QCOMPARE(found, (QStringList{"joerg@example.de", "eve@example.org"}));
        // A missing file makes the call return false and fill in the error text.
        QVERIFY(!addressharvest::addressesInFile(m_dir.filePath("missing.txt"), &found, &error));
        QVERIFY(!error.isEmpty());
    }

    // A file full of "@" is harvested in one pass.
    void manyAtSigns()
    {
        const QString text = QString(200000, u'@');
        // Each "@" is a run of its own with nothing around it, so 200000 signs give 200000
        // results.
        QCOMPARE(addressharvest::addressesIn(text).size(), 200000);
    }
};

// QTEST_GUILESS_MAIN needs no widgets.
QTEST_GUILESS_MAIN(TstContactList)
#include "tst_contactlist.moc"
