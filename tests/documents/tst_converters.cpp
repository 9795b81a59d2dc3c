/*
 * Checks the Word-document converters against a real LibreOffice found by
 * converters::officeProgram: documents it makes are read here, documents saved here are read back
 * by it, and the command-line program is run as a child. initTestCase points the user folders into
 * m_dir and writes source.rtf, the fixture the later tests convert; the tests that need
 * LibreOffice skip when none was found. officeConvert drives LibreOffice directly with its own
 * profile, and boldAt checks formatting. runFolderOf finds another process's run folder in the
 * private temporary folder, so the tests can watch conversion files appear, stay private and be
 * removed, even after a copy is killed.
 */
#include "documents/Conversion.h"
#include "documents/Converters.h"
#include "documents/DocumentIO.h"
#include "common/ByteIO.h"
#include "common/Messages.h"
#include "settings/DataFolders.h"
#include "settings/RunFolder.h"
#include "settings/SettingsStore.h"
#include "TestFolders.h"
#include "TestOffice.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <atomic>
#include <sys/stat.h>
#include <thread>

// Word documents through a real LibreOffice: made by it, read by us, written
// by us and read back by it.
class TestConverters : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Path of the LibreOffice program, empty when none is found; the skip checks rely on that.
    QString m_office;

    // LibreOffice itself converts the fixture, with a profile of its own.
    QString officeConvert(const QString &input, const QString &target, const QString &outDir)
    {
        QProcess p;
        // A profile inside m_dir keeps this LibreOffice away from the user's own profile.
        p.start(m_office, {"-env:UserInstallation=file://" + m_dir.filePath("lo-profile"), "--headless",
                           "--convert-to", target, "--outdir", outDir, input});
        if (!p.waitForFinished(180000))
            return {};
        // Builds the expected output name instead of asking LibreOffice: source.rtf with "doc:MS
        // Word 97" gives outDir/source.doc. An empty string means a 180-second timeout; callers
        // check the file's size.
        return outDir + '/' + QFileInfo(input).completeBaseName() + '.' + target.section(':', 0, 0);
    }
    static bool boldAt(const QTextDocument &doc, const QString &word)
    {
        // Position of the first occurrence. When the word is absent this is -1, no fragment
        // contains it, and the result is false.
        const int at = doc.toPlainText().indexOf(word);
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.position() <= at && at < f.position() + f.length())
                    return f.charFormat().fontWeight() >= QFont::Bold;
            }
        return false;
    }

    // The run folder of the copy with that process id in the private
    // temporary folder, or empty.
    static QString runFolderOf(qint64 pid)
    {
        const QDir temp(datafolders::privateTempFolder());
        // Matches run-<pid>-* including hidden entries. The trailing slash lets callers append
        // names such as office.
        const QStringList found = temp.entryList({QStringLiteral("run-%1-*").arg(pid)}, QDir::Dirs | QDir::Hidden);
        return found.isEmpty() ? QString() : temp.filePath(found.first()) + '/';
    }
private slots:
    void initTestCase()
    {
        // Redirects the program's user folders into m_dir before anything reads settings or the
        // run folder.
        useTemporaryUserFolders(m_dir);
        m_office = converters::officeProgram();
        QVERIFY(byteio::writeFileAtomically(m_dir.filePath("source.rtf"),
                                            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}"
                                            "{\\b Bold words} and plain\\par Second paragraph\\par}"));
    }

    void missingOfficeIsAConverterError()
    {
        const QByteArray path = qgetenv("PATH");
        // A PATH holding only a folder that does not exist leaves no LibreOffice to find.
        qputenv("PATH", QFile::encodeName(m_dir.filePath("empty-bin")));
        QVERIFY(converters::officeProgram().isEmpty());
        const QString doc = m_dir.filePath("fake.doc");
        // Starts with the same leading bytes that savedAsDocOpensInLibreOffice expects of a saved
        // .doc, padded with zeros.
        byteio::writeFileAtomically(doc, QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, '\0'));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!converters::importFile(doc, "Word 97-2002").ok);
        QVERIFY(!converters::exportFile(m_dir.filePath("out.doc"), "Word 6.0/95", "{\\rtf1 x}"));
        QTextDocument text;
        QString message;
        // docio::write must report the absent converter with exactly msg::converterError.
        QVERIFY(!docio::write(text, m_dir.filePath("out.doc"), DocumentFormat::DOC, {}, {}, &message));
        QCOMPARE(message, msg::converterError());
        // All three failures come back within 5 seconds, so none of them waited for a conversion
        // timeout.
        QVERIFY(clock.elapsed() < 5000);
        // The failed save must not have created out.doc.
        QVERIFY(!QFileInfo::exists(m_dir.filePath("out.doc")));
        qputenv("PATH", path);
    }

    void wordDocumentsMadeByLibreOfficeImport_data()
    {
        QTest::addColumn<QString>("target");
        // The part after the colon picks LibreOffice's Word 97 filter, and officeConvert still
        // names the file .doc.
        QTest::newRow("doc") << "doc:MS Word 97";
        QTest::newRow("docx") << "docx";
    }
    void wordDocumentsMadeByLibreOfficeImport()
    {
        if (m_office.isEmpty())
            QSKIP("LibreOffice is not installed: the converters have nothing to run");
        QFETCH(QString, target);
        const QString made = officeConvert(m_dir.filePath("source.rtf"), target, m_dir.filePath("made"));
        QVERIFY2(QFileInfo(made).size() > 0, qPrintable(made));
        QTextDocument doc;
        // A .doc opens as DOC; a .docx comes in through Tools > Import.
        docio::ReadResult r;
        if (made.endsWith(".doc")) {
            r = docio::read(doc, made, DocumentFormat::DOC, 4);
        } else {
            // The docx becomes RTF data through the import filter, is written to imported.rtf and
            // is then read as RTF.
            docio::Fetched f = docio::importWith(made, "Word 97-2002");
            QVERIFY(f.ok());
            QVERIFY(f.data.startsWith("{\\rtf"));
            QVERIFY(byteio::writeFileAtomically(m_dir.filePath("imported.rtf"), f.data));
            r = docio::read(doc, m_dir.filePath("imported.rtf"), DocumentFormat::RTF, 4);
        }
        QVERIFY2(r.ok(), qPrintable(r.message));
        const QString text = doc.toPlainText();
        QVERIFY2(text.contains("Bold words and plain"), qPrintable(text));
        QVERIFY(text.contains("Second paragraph"));
        // "Bold words" is bold in source.rtf and "plain" is not; both must survive the trip
        // through LibreOffice.
        QVERIFY(boldAt(doc, "Bold"));
        QVERIFY(!boldAt(doc, "plain"));
    }

    void savedAsDocOpensInLibreOffice()
    {
        if (m_office.isEmpty())
            QSKIP("LibreOffice is not installed: the converters have nothing to run");
        QTextDocument doc;
        QVERIFY(docio::read(doc, m_dir.filePath("source.rtf"), DocumentFormat::RTF, 4).ok());
        const QString out = m_dir.filePath("ours/saved.doc");
        QDir().mkpath(m_dir.filePath("ours"));
        // An existing file at the target must be replaced by the saved document.
        byteio::writeFileAtomically(out, "the previous file");
        QString message;
        QVERIFY2(docio::write(doc, out, DocumentFormat::DOC, {}, {}, &message), qPrintable(message));
        QByteArray head;
        QVERIFY(byteio::readFile(out, head));
        QVERIFY(head.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
        // LibreOffice reading the saved file back as plain text shows that it accepts it.
        const QString back = officeConvert(out, "txt:Text", m_dir.filePath("back"));
        QByteArray text;
        QVERIFY(byteio::readFile(back, text));
        QVERIFY2(text.contains("Bold words and plain"), text.constData());
        QVERIFY(text.contains("Second paragraph"));

        // WordPerfect has no writer; a conversion that overruns is stopped.
        QVERIFY(!converters::exportFile(m_dir.filePath("wp.doc"), "WordPerfect 5.x", "{\\rtf1 x}"));
        // A timeout of 1 ends the export before it finishes, and nothing may remain at slow.doc.
        // The long timeout is then restored for the later tests.
        converters::setTimeout(1);
        QVERIFY(!converters::exportFile(m_dir.filePath("slow.doc"), "Word 6.0/95", "{\\rtf1 x}"));
        converters::setTimeout(120000);
        QVERIFY(!QFileInfo::exists(m_dir.filePath("slow.doc")));
    }

    void conversionFilesArePrivateAndGo()
    {
        if (m_office.isEmpty())
            QSKIP("LibreOffice is not installed: the converters have nothing to run");
        // A document sealed under a passphrase, saved as a Word document: its
        // text goes to LibreOffice as RTF in this copy's run folder.
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("Sealed plans for the eastern gate"));
        docio::WriteOptions options;
        // Mode 3 with a passphrase seals the document; its text must still reach LibreOffice only
        // through the run folder.
        options.etfMode = 3;
        options.passphrase = "open sesame";
        const QString run = datafolders::runFolder();
        QVERIFY(!run.isEmpty());

        // Everything that appears under the run folder while LibreOffice
        // works, with the permissions it has on disk.
        std::atomic<bool> done{false};
        QStringList seen, wide;
        // Polls the run folder every 2 ms while the save runs. Each relative path is recorded
        // once, and any entry whose permissions are too wide is recorded again separately.
        std::thread watcher([&] {
            while (!done) {
                QDirIterator it(run, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    const QString path = it.next();
                    struct stat st;
                    // lstat examines symbolic links as links, so they are skipped; their own mode
                    // bits say nothing about access.
                    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISLNK(st.st_mode))
                        continue;
                    const int mode = st.st_mode & 07777;
                    // Folders must be exactly 0700 and files may have no group or other bits. A
                    // file at 0644 would be listed as, for example, "convert-x/document.rtf 644".
                    const bool ok = S_ISDIR(st.st_mode) ? mode == 0700 : (mode & 077) == 0;
                    const QString entry = path.mid(run.size()) + QStringLiteral(" %1").arg(mode, 0, 8);
                    if (!ok && !wide.contains(entry))
                        wide << entry;
                    if (!seen.contains(path.mid(run.size())))
                        seen << path.mid(run.size());
                }
                QThread::msleep(2);
            }
        });
        const QString out = m_dir.filePath("sealed.doc");
        QString message;
        const bool saved = docio::write(doc, out, DocumentFormat::DOC, options, {}, &message);
        // Stops the watcher and joins it before seen and wide are read; until then only the
        // watcher thread writes them.
        done = true;
        watcher.join();
        QVERIFY2(saved, qPrintable(message));

        // The RTF handed to LibreOffice must sit directly inside a convert-* folder under the run
        // folder.
        const QStringList handedOver = seen.filter(QRegularExpression("^convert-[^/]+/document\\.rtf$"));
        QVERIFY2(!handedOver.isEmpty(), qPrintable(seen.join('\n')));
        QVERIFY2(wide.isEmpty(), qPrintable(wide.join('\n')));
        // After the run: the conversion's folder is gone, and no file left in
        // the private temporary folder holds the text.
        QCOMPARE(QDir(run).entryList({"convert-*"}, QDir::Dirs | QDir::Hidden), QStringList());
        // Searches every file under the private temporary folder for the sealed text, not only the
        // run folder.
        QDirIterator rest(datafolders::privateTempFolder(), QDir::Files | QDir::Hidden | QDir::System,
                          QDirIterator::Subdirectories);
        while (rest.hasNext()) {
            QByteArray data;
            const QString path = rest.next();
            byteio::readFile(path, data);
            QVERIFY2(!data.contains("eastern gate"), qPrintable(path));
        }
        QTextDocument back;
        QVERIFY(docio::read(back, out, DocumentFormat::DOC, 4).ok());
        QVERIFY(back.toPlainText().contains("Sealed plans for the eastern gate"));
    }

    void killedCopyLeavesNothingForLong()
    {
        if (m_office.isEmpty())
            QSKIP("LibreOffice is not installed: the converters have nothing to run");
        {
            // Two copies of the program side by side.
            TSettingsStore store;
            // Allows a second copy to run. The store is synced and closed at the end of the block,
            // before any copy starts.
            store.writeBool("Options", "MultipleInstances", true);
            QVERIFY(store.sync());
        }
        const QString doc = officeConvert(m_dir.filePath("source.rtf"), "doc:MS Word 97", m_dir.filePath("copies"));
        QVERIFY(QFileInfo(doc).size() > 0);

        // A copy that goes on running, with a conversion behind it.
        QProcess running;
        running.start(QUILLORA_BIN, {doc});
        // Waits up to 120 seconds until the running copy's run folder holds an office entry.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(runFolderOf(running.processId()) + "office"), 120000);
        const QString runningFolder = runFolderOf(running.processId());

        // A copy killed in the middle of its conversion.
        QProcess killed;
        killed.start(QUILLORA_BIN, {doc});
        // The copy is killed only once its run folder exists, holds a convert-* folder, and
        // testoffice::worksIn reports LibreOffice working there.
        QTRY_VERIFY_WITH_TIMEOUT(!runFolderOf(killed.processId()).isEmpty()
                                     && !QDir(runFolderOf(killed.processId())).entryList({"convert-*"}, QDir::Dirs).isEmpty()
                                     && testoffice::worksIn(runFolderOf(killed.processId())),
                                 120000);
        const QString leftover = runFolderOf(killed.processId());
        killed.kill();
        QVERIFY(killed.waitForFinished(30000));
        // Killing the copy leaves its office entry behind.
        QVERIFY(QFileInfo::exists(leftover + "office"));

        // The next start, here a windowless conversion through LibreOffice.
        QProcess next;
        QDir().mkpath(m_dir.filePath("next"));
        // A later start, while it converts, must clear the folder of the killed copy, whose
        // process is gone.
        next.start(QUILLORA_BIN, {"--convert-to", "doc", "--outdir", m_dir.filePath("next"), m_dir.filePath("source.rtf")});
        QVERIFY(next.waitForFinished(180000));
        QVERIFY2(next.exitCode() == 0, next.readAllStandardError().constData());
        QVERIFY(QFileInfo(m_dir.filePath("next/source.doc")).size() > 0);
        QVERIFY2(!QFileInfo::exists(leftover), qPrintable(leftover));
        QVERIFY(!testoffice::worksIn(leftover));
        // What it made itself went when it ended; the running copy's folder
        // and this test's own are untouched.
        QCOMPARE(runFolderOf(next.processId()), QString());
        QVERIFY(QFileInfo::exists(runningFolder + "office"));
        QVERIFY(QFileInfo::exists(datafolders::runFolder()));

        running.kill();
        QVERIFY(running.waitForFinished(30000));
        // Once the running copy is killed too, removeAbandoned is given stopRunsIn and must remove
        // that copy's folder and stop what still works in it.
        TRunFolder::removeAbandoned(datafolders::privateTempFolder(), converters::TConversion::stopRunsIn);
        QVERIFY(!QFileInfo::exists(runningFolder));
        QVERIFY(!testoffice::worksIn(runningFolder));
    }

    void commandLineWritesDoc()
    {
        if (m_office.isEmpty())
            QSKIP("LibreOffice is not installed: the converters have nothing to run");
        QDir().mkpath(m_dir.filePath("cli"));
        QProcess p;
        // The result name comes from the input, so source.rtf becomes cli/source.doc.
        p.start(QUILLORA_BIN, {"--convert-to", "doc", "--outdir", m_dir.filePath("cli"), m_dir.filePath("source.rtf")});
        QVERIFY(p.waitForFinished(180000));
        QCOMPARE(p.exitCode(), 0);
        QTextDocument doc;
        QVERIFY(docio::read(doc, m_dir.filePath("cli/source.doc"), DocumentFormat::DOC, 4).ok());
        QVERIFY(doc.toPlainText().contains("Bold words and plain"));
    }
};

QTEST_MAIN(TestConverters)
#include "tst_converters.moc"
