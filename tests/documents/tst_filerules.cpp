/*
 * Checks the rules that join dialog filters, formats, file names, start folders and backups, along
 * with the converter header checks and the RTF language rewrite. Filter numbers count from 1 into
 * the list of each dialog: open filter 1 is the first entry that dialogFilters returns. The open
 * and save lists number their entries differently, so each case must be read against its own list.
 * The temporary folder member is shared by every test that touches disk and lasts for the whole
 * run.
 */
#include "documents/Converters.h"
#include "documents/DocumentFormat.h"
#include "documents/FileRules.h"
#include "common/ByteIO.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestFileRules : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void openFilterDecidesTheFormat_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("format");
        // Filter 1 picks the format from the extension, ignoring case. Filters 2 to 5 force a
        // format whatever the name.
        QTest::newRow("all supported, txt") << 1 << "a.TXT" << int(DocumentFormat::TXT);
        QTest::newRow("all supported, rtf") << 1 << "a.Rtf" << int(DocumentFormat::RTF);
        QTest::newRow("rtf filter forces rtf") << 2 << "a.txt" << int(DocumentFormat::RTF);
        QTest::newRow("text filter") << 3 << "a.rtf" << int(DocumentFormat::TXT);
        QTest::newRow("etf filter") << 4 << "a" << int(DocumentFormat::ETF);
        QTest::newRow("word filter") << 5 << "a.rtf" << int(DocumentFormat::DOC);
        // Filter 6 picks the format from the extension and falls back to plain text when there is
        // none.
        QTest::newRow("all files, doc") << 6 << "a.doc" << int(DocumentFormat::DOC);
        QTest::newRow("all files, none") << 6 << "README" << int(DocumentFormat::TXT);
    }
    void openFilterDecidesTheFormat()
    {
        QFETCH(int, filter);
        QFETCH(QString, file);
        QFETCH(int, format);
        QCOMPARE(int(filerules::formatForOpenFilter(filter, file)), format);
    }

    void saveFilters()
    {
        using F = DocumentFormat;
        // The save filter follows the format for RTF, ETF and DOC. For TXT it is 2 when the name
        // ends in .txt or .doc, and 5 otherwise.
        QCOMPARE(filerules::saveFilterFor(F::RTF, "x.txt"), 1);
        QCOMPARE(filerules::saveFilterFor(F::TXT, "x.TXT"), 2);
        QCOMPARE(filerules::saveFilterFor(F::TXT, "x.doc"), 2);
        QCOMPARE(filerules::saveFilterFor(F::TXT, "Untitled"), 5);
        QCOMPARE(filerules::saveFilterFor(F::TXT, "page.html"), 5);
        QCOMPARE(filerules::saveFilterFor(F::ETF, "x"), 3);
        QCOMPARE(filerules::saveFilterFor(F::DOC, "x"), 4);
        // Under save filter 5 the format comes from the name, here ETF. Filter 2 forces text
        // whatever the name.
        QCOMPARE(int(filerules::formatForSaveFilter(5, "x.etf")), int(F::ETF));
        QCOMPARE(int(filerules::formatForSaveFilter(2, "x.etf")), int(F::TXT));
        // Filters 1 and 7 both give RTF, and 5 gives text.
        QCOMPARE(int(filerules::formatForSaveSelectedFilter(1, "x.txt")), int(F::RTF));
        QCOMPARE(int(filerules::formatForSaveSelectedFilter(7, "x.txt")), int(F::RTF));
        QCOMPARE(int(filerules::formatForSaveSelectedFilter(5, "x.txt")), int(F::TXT));

        // Only the part after the last dot of the file name is replaced: a dot in a folder name is
        // ignored, and v1.2 keeps its dot. Filter 5 leaves the name alone.
        QCOMPARE(filerules::nameForSaveFilter("notes.txt", 3), QStringLiteral("notes.etf"));
        QCOMPARE(filerules::nameForSaveFilter("/a.b/notes", 1), QStringLiteral("/a.b/notes.rtf"));
        QCOMPARE(filerules::nameForSaveFilter("v1.2.txt", 4), QStringLiteral("v1.2.doc"));
        QCOMPARE(filerules::nameForSaveFilter("notes.txt", 5), QStringLiteral("notes.txt"));
        // An empty name stays empty.
        QCOMPARE(filerules::nameForSaveFilter(QString(), 2), QString());
    }

    void filterExtensions_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("extension");
        QTest::newRow("text") << "Text Files (*.txt)" << "txt";
        // Only the first pattern counts.
        QTest::newRow("first of two") << "Microsoft Excel 97/2000 (*.xls *.xlw)" << "xls";
        // A catch-all star, a wildcard inside the extension or a filter with no patterns all give
        // an empty extension. In those cases withExtension returns the path unchanged.
        QTest::newRow("all files") << "All Files (*)" << "";
        QTest::newRow("wildcard extension") << "Backups (*.b?k)" << "";
        QTest::newRow("no patterns") << "Everything" << "";
    }
    void filterExtensions()
    {
        QFETCH(QString, filter);
        QFETCH(QString, extension);
        QCOMPARE(filerules::filterExtension(filter), extension);
        QCOMPARE(filerules::withExtension(QStringLiteral("/a.b/notes.rtf"), extension),
                 extension.isEmpty() ? QStringLiteral("/a.b/notes.rtf") : "/a.b/notes." + extension);
    }

    void dialogsStartFolder()
    {
        // The cases show this order of preference. The given folder comes first if it exists. Next
        // is the folder of the active document. A document with no folder falls back to the last
        // folder used, and then to the home folder.
        const QString docs = m_dir.filePath(QStringLiteral("docs"));
        const QString last = m_dir.filePath(QStringLiteral("last"));
        QDir().mkpath(docs);
        QDir().mkpath(last);
        const QString active = m_dir.filePath(QStringLiteral("note.txt"));
        QCOMPARE(filerules::dialogStartFolder(docs, active, last), docs);
        QCOMPARE(filerules::dialogStartFolder(QString(), active, last), m_dir.path());
        // A folder that does not exist is skipped in the same way as an empty one.
        QCOMPARE(filerules::dialogStartFolder(m_dir.filePath(QStringLiteral("gone")), active, last), m_dir.path());
        QCOMPARE(filerules::dialogStartFolder(QString(), QStringLiteral("Untitled"), last), last);
        QCOMPARE(filerules::dialogStartFolder(QString(), QStringLiteral("Untitled"), QString()), QDir::homePath());
    }

    void dialogFilterText()
    {
        const QStringList open = dialogFilters(kOpenFilter);
        // The open list has six entries, and the first is the combined entry that lists every
        // supported pattern.
        QCOMPARE(open.size(), 6);
        QVERIFY(open[0].startsWith("All Supported Formats (*.rtf *.txt *.etf *.ini"));
        QCOMPARE(open[1], QStringLiteral("Rich Text Format (*.rtf)"));
        QCOMPARE(open[5], QStringLiteral("All Files (*)"));
        // A source string made of a description, a bar and patterns becomes one entry. The commas
        // inside the parentheses are dropped, and the part after the bar is not shown.
        QCOMPARE(dialogFilters("Lotus 1-2-3 (*.wk1, *.wk3, *.wk4)|*.wk1; *.wk3; *.wk4"),
                 QStringList{"Lotus 1-2-3 (*.wk1 *.wk3 *.wk4)"});
    }

    void backupNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("backup");
        // Mode 0 makes no backup and gives an empty name. Mode 1 replaces the extension with .bak,
        // mode 2 puts .bak before the extension, mode 3 appends .bak, and mode 4 keeps the name
        // inside the backup folder.
        QTest::newRow("0") << "/w/note.txt" << 0 << "";
        QTest::newRow("1") << "/w/note.txt" << 1 << "/w/note.bak";
        QTest::newRow("2") << "/w/note.txt" << 2 << "/w/note.bak.txt";
        QTest::newRow("3") << "/w/note.txt" << 3 << "/w/note.txt.bak";
        QTest::newRow("4") << "/w/note.txt" << 4 << "/backups/note.txt";
        // With no extension, mode 2 gives the same name as mode 1.
        QTest::newRow("2, no extension") << "/w/README" << 2 << "/w/README.bak";
    }
    void backupNames()
    {
        QFETCH(QString, file);
        QFETCH(int, mode);
        QFETCH(QString, backup);
        QCOMPARE(filerules::backupName(file, mode, "/backups"), backup);
        // The backup folder gives the same path with or without a trailing slash.
        QCOMPARE(filerules::backupName(file, mode, "/backups/"), backup);
    }

    void backupsAndDeletion()
    {
        const QString file = m_dir.filePath("a.txt");
        QVERIFY(byteio::writeFileAtomically(file, "first"));
        QString error;
        // Mode 3 copies the file beside itself with .bak appended.
        QVERIFY(filerules::makeBackup(file, 3, {}, &error));
        // Backing up a file that does not exist yet succeeds and creates no backup.
        QVERIFY(filerules::makeBackup(m_dir.filePath("new.txt"), 3, {}, &error)); // nothing there yet
        QVERIFY(!QFileInfo::exists(m_dir.filePath("new.txt.bak")));
        QByteArray data;
        QVERIFY(byteio::readFile(m_dir.filePath("a.txt.bak"), data));
        QCOMPARE(data, QByteArray("first"));
        // Mode 4 into a folder that does not exist fails, and the error text begins with the
        // backup path that was tried.
        QVERIFY(!filerules::makeBackup(file, 4, m_dir.filePath("missing"), &error));
        QVERIFY(error.startsWith(m_dir.filePath("missing/a.txt")));

        QVERIFY(filerules::deleteDocumentFile(file));
        QVERIFY(!QFileInfo::exists(file));
        // Deleting a file that is already gone still returns true.
        QVERIFY(filerules::deleteDocumentFile(file)); // already gone
    }

    void converterSignatures()
    {
        // Writes the given header followed by 32 zero bytes and returns the path.
        auto file = [this](const char *name, const QByteArray &head) {
            const QString path = m_dir.filePath(QLatin1String(name));
            byteio::writeFileAtomically(path, head + QByteArray(32, '\0'));
            return path;
        };
        const QByteArray wp = QByteArray("\xFFWPC\x10\0\0\0\x01\x0A", 10);
        // The two files share their first ten bytes and differ only in the next two. Each file is
        // accepted by exactly one of the two version checks.
        const QString wp5 = file("five.wpd", wp + QByteArray("\x00\x01", 2));
        const QString wp6 = file("six.wpd", wp + QByteArray("\x02\x01", 2));
        QVERIFY(!converters::isFormatCorrect(wp5, "WordPerfect 6.x"));
        QVERIFY(converters::isFormatCorrect(wp5, "WordPerfect 5.x"));
        QVERIFY(converters::isFormatCorrect(wp6, "WordPerfect 6.x"));
        QVERIFY(!converters::isFormatCorrect(wp6, "WordPerfect 5.x"));
        const QString compound = file("w.doc", QByteArray::fromHex("D0CF11E0A1B11AE1"));
        // The same header passes two converter names and fails a third, so each name has its own
        // check.
        QVERIFY(converters::isFormatCorrect(compound, "Word 97-2002"));
        QVERIFY(converters::isFormatCorrect(compound, "Word 6.0/95"));
        QVERIFY(!converters::isFormatCorrect(compound, "Windows Write"));
        QVERIFY(converters::isFormatCorrect(file("w.wri", QByteArray("\x31\xBE\0\0", 4)), "Windows Write"));
        QVERIFY(converters::isFormatCorrect(file("l.wk1", QByteArray("\0\0\x02\0\x06\x04", 6)), "Lotus 1-2-3"));
        const QString rtf = file("r.doc", "{\\rtf1 not a word file}");
        // RTF text under a .doc name fails both the check and the import, so the extension alone
        // does not decide.
        QVERIFY(!converters::isFormatCorrect(rtf, "Word 97-2002"));
        QVERIFY(!converters::importFile(rtf, "Word 97-2002").ok);
        // An unknown converter name returns false.
        QVERIFY(!converters::isFormatCorrect(rtf, "No Such Converter"));
    }

    void englishDeflang_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QByteArray>("sent");
        // Only the number after \deflang becomes 1033. The \deflangfe value is kept whichever
        // keyword comes first.
        QTest::newRow("russian") << QByteArray("{\\rtf1\\deflang1049\\deflangfe1049 x}")
                                 << QByteArray("{\\rtf1\\deflang1033\\deflangfe1049 x}");
        // Text with no \deflang is unchanged.
        QTest::newRow("none") << QByteArray("{\\rtf1\\ansi x}") << QByteArray("{\\rtf1\\ansi x}");
        QTest::newRow("english") << QByteArray("{\\rtf1\\deflang1033 x}") << QByteArray("{\\rtf1\\deflang1033 x}");
        QTest::newRow("far east first") << QByteArray("{\\rtf1\\deflangfe2052\\deflang1049 x}")
                                        << QByteArray("{\\rtf1\\deflangfe2052\\deflang1033 x}");
        // A \deflang with no digits gets 1033 added.
        QTest::newRow("no digits") << QByteArray("{\\rtf1\\deflang x}") << QByteArray("{\\rtf1\\deflang1033 x}");
    }
    void englishDeflang()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QByteArray, sent);
        QCOMPARE(converters::withEnglishDeflang(rtf), sent);
    }
};

QTEST_MAIN(TestFileRules)
#include "tst_filerules.moc"
