/*
 * Checks the Word converters against a real LibreOffice. initTestCase writes one RTF fixture with
 * a bold run and two paragraphs. LibreOffice turns that fixture into .doc and .docx, which the
 * app's readers must bring back with text and bold intact. The app's own .doc output goes back
 * through LibreOffice as plain text to prove it is readable. Tests that need LibreOffice skip when
 * officeProgram() finds none, while the missing-program test runs anyway by emptying PATH and
 * putting it back at its end.
 */
#include "app/Converters.h"
#include "app/DocumentIO.h"
#include "common/ByteIO.h"
#include "common/Messages.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

// Word documents through a real LibreOffice: made by it, read by us, written
// by us and read back by it.
class TestConverters : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_office;

    // LibreOffice itself converts the fixture, with a profile of its own.
    QString officeConvert(const QString &input, const QString &target, const QString &outDir)
    {
        QProcess p;
        // The UserInstallation setting keeps LibreOffice's profile in a folder inside the
        // temporary directory.
        p.start(m_office, {"-env:UserInstallation=file://" + m_dir.filePath("lo-profile"), "--headless",
                           "--convert-to", target, "--outdir", outDir, input});
        // On a timeout the path is empty, so a caller's size check sees 0 and fails.
        if (!p.waitForFinished(180000))
            return {};
        // The output name is built, not reported. For example, "doc:MS Word 97" on source.rtf
        // gives outDir/source.doc, because the text before the colon is the extension and the rest
        // is the filter.
        return outDir + '/' + QFileInfo(input).completeBaseName() + '.' + target.section(':', 0, 0);
    }
    static bool boldAt(const QTextDocument &doc, const QString &word)
    {
        // If the word is absent, at is -1, so no fragment can contain it and the function returns
        // false.
        const int at = doc.toPlainText().indexOf(word);
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                // Only the fragment holding the word's first character decides, and it counts as
                // bold at weight QFont::Bold or heavier.
                if (f.position() <= at && at < f.position() + f.length())
                    return f.charFormat().fontWeight() >= QFont::Bold;
            }
        return false;
    }

private slots:
    void initTestCase()
    {
        // The XDG base directory rules expect a runtime folder that only its owner can use, hence
        // the owner-only permissions set below.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.filePath("runtime")));
        QDir().mkpath(m_dir.filePath("runtime"));
        QFile::setPermissions(m_dir.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_office = converters::officeProgram();
        QVERIFY(byteio::writeFileAtomically(m_dir.filePath("source.rtf"),
                                            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}"
                                            "{\\b Bold words} and plain\\par Second paragraph\\par}"));
    }

    void missingOfficeIsAConverterError()
    {
        const QByteArray path = qgetenv("PATH");
        // PATH now names a folder that was never created, so no office program can be found.
        qputenv("PATH", QFile::encodeName(m_dir.filePath("empty-bin")));
        QVERIFY(converters::officeProgram().isEmpty());
        const QString doc = m_dir.filePath("fake.doc");
        byteio::writeFileAtomically(doc, QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, '\0'));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!converters::importFile(doc, "Word 97-2002").ok);
        QVERIFY(!converters::exportFile(m_dir.filePath("out.doc"), "Word 6.0/95", "{\\rtf1 x}"));
        QTextDocument text;
        QString message;
        QVERIFY(!docio::write(text, m_dir.filePath("out.doc"), DocumentFormat::DOC, {}, {}, &message));
        QCOMPARE(message, msg::converterError());
        // All three failures must come back within 5 seconds, so none of them may wait out a
        // process timeout.
        QVERIFY(clock.elapsed() < 5000);
        // A failed write must leave no output file behind.
        QVERIFY(!QFileInfo::exists(m_dir.filePath("out.doc")));
        qputenv("PATH", path);
    }

    void wordDocumentsMadeByLibreOfficeImport_data()
    {
        QTest::addColumn<QString>("target");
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
        // The extension comes from officeConvert's derived name, so the "doc" row is read directly
        // and the "docx" row goes through import.
        if (made.endsWith(".doc")) {
            r = docio::read(doc, made, DocumentFormat::DOC, 4);
        } else {
            // The import hands back RTF bytes, which are saved to a file and then read with the
            // RTF reader.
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
        // In the fixture only "Bold words" sits inside the \b group, so "plain" must stay at
        // normal weight.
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
        // A file already sits at the target, so the .doc write has to replace it.
        byteio::writeFileAtomically(out, "the previous file");
        QString message;
        QVERIFY2(docio::write(doc, out, DocumentFormat::DOC, {}, {}, &message), qPrintable(message));
        QByteArray head;
        QVERIFY(byteio::readFile(out, head));
        QVERIFY(head.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
        // "txt:Text" makes LibreOffice write back/saved.txt, which is then searched for the
        // fixture's sentences.
        const QString back = officeConvert(out, "txt:Text", m_dir.filePath("back"));
        QByteArray text;
        QVERIFY(byteio::readFile(back, text));
        QVERIFY2(text.contains("Bold words and plain"), text.constData());
        QVERIFY(text.contains("Second paragraph"));

        // WordPerfect has no writer; a conversion that overruns is stopped.
        QVERIFY(!converters::exportFile(m_dir.filePath("wp.doc"), "WordPerfect 5.x", "{\\rtf1 x}"));
        // A 1 ms limit makes the Word 6.0/95 export overrun; the limit is set back to 120000
        // afterwards, and no slow.doc may remain.
        converters::setTimeout(1);
        QVERIFY(!converters::exportFile(m_dir.filePath("slow.doc"), "Word 6.0/95", "{\\rtf1 x}"));
        converters::setTimeout(120000);
        QVERIFY(!QFileInfo::exists(m_dir.filePath("slow.doc")));
    }

    void commandLineWritesDoc()
    {
        if (m_office.isEmpty())
            QSKIP("LibreOffice is not installed: the converters have nothing to run");
        QDir().mkpath(m_dir.filePath("cli"));
        QProcess p;
        // The program's own command line uses the same --convert-to form, and the output takes the
        // input's base name, giving cli/source.doc.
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
