/*
 * Runs the built program as a child process with command-line arguments and checks its exit code,
 * standard output, standard error and the files it leaves behind. initTestCase writes the shared
 * fixtures into m_dir: the sample RTF and two passphrase files that differ by one character. Every
 * later test relies on them, and quillora starts each run in that folder so relative names resolve
 * there. Results are read back with read and, for RTF, reduced by describe to the text plus
 * whether "world" is bold, so a round trip through any format compares as one string. Each test
 * writes into its own output subfolder so earlier results do not interfere.
 */
#include "common/ByteIO.h"
#include "editor/RtfReader.h"

#include <QTextBlock>
#include <QTextDocument>

#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>
#include <QtTest>

// Drives the real executable the way a script would.
class TestConvertCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void version();
    void etfRoundTripEveryMode_data();
    void etfRoundTripEveryMode();
    void passphraseFileLineEnds_data();
    void passphraseFileLineEnds();
    void wrongPassphraseLeavesNothing();
    void encryptedModeWithoutPassphrase();
    void symbolFontsAsText();
    void resultsNeverReplaceDocuments_data();
    void resultsNeverReplaceDocuments();
    void unreadableFileGivesItsReason();
    void fileSizeLimitIsReported();
    void missingAndDamagedFiles_data();
    void missingAndDamagedFiles();
    void fileToolRoundTrip();
    void fileToolWrongPassphrase();

private:
    // Outcome of one run. code is -1 when the process timed out or did not exit normally, so a
    // crash never passes a check for zero.
    struct Run
    {
        int code;
        QString out;
        QString err;
    };
    Run quillora(const QStringList &args);
    // Relative names resolve inside m_dir, which quillora also uses as the working directory, so
    // paths given to the program and paths checked here agree.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The result of readFile is ignored, so a missing or unreadable file gives an empty array and
    // later comparisons fail instead of stopping the run.
    QByteArray read(const QString &name) const
    {
        QByteArray b;
        byteio::readFile(path(name), b);
        return b;
    }
    // QVERIFY inside a helper returns only from the helper, but the failure is still recorded
    // against the running test.
    void write(const QString &name, const QByteArray &data) { QVERIFY(byteio::writeFileAtomically(path(name), data)); }
    // The sample document as it came back: its text, and whether "world" is bold.
    static QString describe(const QByteArray &rtf)
    {
        QTextDocument doc;
        // Anything RtfReader rejects becomes the fixed string "not RTF", which no expected value
        // matches.
        if (!RtfReader().read(rtf, doc))
            return QStringLiteral("not RTF");
        QString out = doc.toPlainText();
        // Walks only the fragments of the first block, which is enough because the sample is a
        // single paragraph. Each fragment containing "world" appends one marker, so the sample
        // gives "Hello world. [bold]".
        for (QTextBlock::iterator it = doc.begin().begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(QLatin1String("world")))
                out += it.fragment().charFormat().fontWeight() == QFont::Bold ? QStringLiteral(" [bold]")
                                                                                : QStringLiteral(" [plain]");
        return out;
    }

    QTemporaryDir m_dir;
    // One paragraph in which only "world" lies between \b and \b0, which describe reports as
    // [bold].
    const QByteArray m_rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs20 Hello \\b world\\b0 .\\par}";
};

TestConvertCommand::Run TestConvertCommand::quillora(const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    // Settings of a new user: text is written in UTF-8.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the configuration folder at a subfolder of m_dir, so the user's own settings never
    // reach the run.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILLORA_BIN), args);
    // A run that outlasts 60 seconds is killed and reported as code -1 with "timed out" as its
    // error text.
    if (!p.waitForFinished(60000)) {
        p.kill();
        return {-1, {}, QStringLiteral("timed out")};
    }
    // A process that crashed still has its output read, but its code becomes -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

void TestConvertCommand::initTestCase()
{
    // Every other test writes into m_dir, so an invalid temporary folder stops the whole case
    // here.
    QVERIFY(m_dir.isValid());
    write(QStringLiteral("doc.rtf"), m_rtf);
    // pass.txt and wrong.txt differ only by the final "!", so the wrong-passphrase tests fail on
    // content alone, not on format or line ending.
    write(QStringLiteral("pass.txt"), "open sesame\n");
    write(QStringLiteral("wrong.txt"), "open sesame!\n");
}

void TestConvertCommand::version()
{
    const Run r = quillora({QStringLiteral("--version")});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.startsWith(QStringLiteral("Quillora ")));
}

void TestConvertCommand::etfRoundTripEveryMode_data()
{
    QTest::addColumn<int>("mode");
    // One row for each ETF mode from 0 to 3.
    for (int mode = 0; mode <= 3; ++mode)
        QTest::addRow("mode %d", mode) << mode;
}

void TestConvertCommand::etfRoundTripEveryMode()
{
    QFETCH(int, mode);
    // Separate folders per mode keep each row's doc.etf and doc.rtf apart, since both conversions
    // keep the base name doc.
    const QString outEtf = QStringLiteral("etf%1").arg(mode);
    const QString outRtf = QStringLiteral("rtf%1").arg(mode);
    QVERIFY(QDir(m_dir.path()).mkpath(outEtf) && QDir(m_dir.path()).mkpath(outRtf));
    Run r = quillora({QStringLiteral("--convert-to"), QStringLiteral("etf"), QStringLiteral("--etf-mode"),
                      QString::number(mode), QStringLiteral("--passphrase-file"), QStringLiteral("pass.txt"),
                      QStringLiteral("--outdir"), outEtf, QStringLiteral("doc.rtf")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QByteArray etfFile = read(outEtf + QStringLiteral("/doc.etf"));
    // The first byte of the .etf file holds the mode number; for example, mode 2 gives byte 0x02.
    QCOMPARE(int(quint8(etfFile.at(0))), mode);
    // Only mode 0 leaves the word Hello readable in the file. Modes 1 to 3 must not contain it.
    QCOMPARE(etfFile.contains("Hello"), mode == 0);

    // Converting back passes no --etf-mode, so the mode must come from the file itself; the text
    // and the bold run must survive every mode.
    r = quillora({QStringLiteral("--convert-to"), QStringLiteral("rtf"), QStringLiteral("--passphrase-file"),
                  QStringLiteral("pass.txt"), QStringLiteral("--outdir"), outRtf, outEtf + QStringLiteral("/doc.etf")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(describe(read(outRtf + QStringLiteral("/doc.rtf"))), QStringLiteral("Hello world. [bold]"));
}

void TestConvertCommand::passphraseFileLineEnds_data()
{
    QTest::addColumn<QByteArray>("contents");
    // Three endings of the same passphrase. Every row must read as "open sesame", so a trailing
    // LF, a CR LF pair and any later lines are all ignored.
    QTest::newRow("no line end") << QByteArray("open sesame");
    QTest::newRow("LF") << QByteArray("open sesame\n");
    QTest::newRow("CR LF and more lines") << QByteArray("open sesame\r\nignored\n");
}

void TestConvertCommand::passphraseFileLineEnds()
{
    QFETCH(QByteArray, contents);
    write(QStringLiteral("variant.txt"), contents);
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("le")));
    // The encrypted file is always made with pass.txt; only the file used to decrypt it changes
    // from row to row.
    Run r = quillora({QStringLiteral("--convert-to"), QStringLiteral("etf"), QStringLiteral("--etf-mode"),
                      QStringLiteral("3"), QStringLiteral("--passphrase-file"), QStringLiteral("pass.txt"),
                      QStringLiteral("--outdir"), QStringLiteral("le"), QStringLiteral("doc.rtf")});
    QCOMPARE(r.code, 0);
    // Every row reuses the le folder, so each row overwrites le/doc.etf and le/doc.rtf from the
    // row before.
    r = quillora({QStringLiteral("--convert-to"), QStringLiteral("rtf"), QStringLiteral("--passphrase-file"),
                  QStringLiteral("variant.txt"), QStringLiteral("--outdir"), QStringLiteral("le"),
                  QStringLiteral("le/doc.etf")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(describe(read(QStringLiteral("le/doc.rtf"))), QStringLiteral("Hello world. [bold]"));
}

void TestConvertCommand::wrongPassphraseLeavesNothing()
{
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("wp")));
    // Mode 2 with pass.txt makes the encrypted file that the wrong passphrase is then tried on.
    QCOMPARE(quillora({QStringLiteral("--convert-to"), QStringLiteral("etf"), QStringLiteral("--etf-mode"),
                       QStringLiteral("2"), QStringLiteral("--passphrase-file"), QStringLiteral("pass.txt"),
                       QStringLiteral("--outdir"), QStringLiteral("wp"), QStringLiteral("doc.rtf")})
                 .code,
             0);
    // No output at all, and a file already in the way keeps its contents.
    Run r = quillora({QStringLiteral("--convert-to"), QStringLiteral("rtf"), QStringLiteral("--passphrase-file"),
                      QStringLiteral("wrong.txt"), QStringLiteral("--outdir"), QStringLiteral("wp"),
                      QStringLiteral("wp/doc.etf")});
    QVERIFY(r.code != 0);
    QVERIFY2(r.err.contains(QStringLiteral("Invalid passphrase! Access denied!")), qPrintable(r.err));
    // A failed decryption must not create the output, not even an empty or partial one.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("wp/doc.rtf"))));

    // Second attempt with a result already in place: the existing file must keep every byte.
    write(QStringLiteral("wp/doc.rtf"), "already here");
    r = quillora({QStringLiteral("--convert-to"), QStringLiteral("rtf"), QStringLiteral("--passphrase-file"),
                  QStringLiteral("wrong.txt"), QStringLiteral("--outdir"), QStringLiteral("wp"),
                  QStringLiteral("wp/doc.etf")});
    QVERIFY(r.code != 0);
    QCOMPARE(read(QStringLiteral("wp/doc.rtf")), QByteArray("already here"));
}

void TestConvertCommand::encryptedModeWithoutPassphrase()
{
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("np")));
    const Run r = quillora({QStringLiteral("--convert-to"), QStringLiteral("etf"), QStringLiteral("--etf-mode"),
                            QStringLiteral("2"), QStringLiteral("--outdir"), QStringLiteral("np"),
                            QStringLiteral("doc.rtf")});
    // Mode 2 needs a passphrase. Without --passphrase-file the program must fail, say why on
    // standard error and create no doc.etf.
    QVERIFY(r.code != 0);
    QVERIFY(!r.err.isEmpty());
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("np/doc.etf"))));
}

// A Word document's bullets and Greek in symbol fonts come out of the text
// conversion as the characters they show, in UTF-8.
void TestConvertCommand::symbolFontsAsText()
{
    // Font 1 is Symbol and font 2 is Wingdings, both with charset 2. The list level draws its
    // bullet in font 1, and the body uses symbol-font letters and the bytes \'b9 and \'b3.
    write(QStringLiteral("symbols.rtf"),
          "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\froman\\fcharset2 Symbol;}"
          "{\\f2\\fnil\\fcharset2 Wingdings;}}"
          "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\f1\\fi-360\\li720}"
          "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
          "\\pard\\ls1 item\\par\\pard{\\f2 l} point\\par{\\f1 p r}{\\super 2} {\\f1\\'b9} {\\f1 a\\'b3b}\\par}");
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sym")));
    const Run r = quillora({QStringLiteral("--convert-to"), QStringLiteral("txt"), QStringLiteral("--outdir"),
                            QStringLiteral("sym"), QStringLiteral("symbols.rtf")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Expected in order: the list bullet before item, the Wingdings l before point, then the
    // Symbol p, r, \'b9, a, \'b3 and b as shown. The superscript 2 comes out as a plain 2, each
    // paragraph end becomes LF, and the last paragraph has none.
    QCOMPARE(read(QStringLiteral("sym/symbols.txt")),
             QStringLiteral("\u2022 item\n\u25cf point\n\u03c0 \u03c12 \u2260 \u03b1\u2265\u03b2").toUtf8());
}

// A result never takes the place of a document of the run, the one it
// comes from or another, nor of another result of the same run.
void TestConvertCommand::resultsNeverReplaceDocuments_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("written"); // results there afterwards
    // Row one converts letter.rtf to rtf with no --outdir, so the result would be named letter.rtf
    // in the same folder, which is the document itself.
    QTest::newRow("in its own folder") << QStringLiteral("rtf") << QStringList{"letter.rtf"}
                                       << QStringLiteral("letter.rtf\nThe result ") << QStringList{};
    // Row two writes a.txt converted to rtf as a.rtf, which is another input of the same run.
    QTest::newRow("onto another document of the run")
        << QStringLiteral("rtf") << QStringList{"a.txt", "a.rtf"}
        << QStringLiteral("would replace another document of this run") << QStringList{};
    // Row three maps both a.txt and a.rtf to a.etf. The first is written and the second refused,
    // so a.etf is the only new file.
    QTest::newRow("two documents, one result name")
        << QStringLiteral("etf") << QStringList{"a.txt", "a.rtf"}
        << QStringLiteral("a.rtf\nAnother document of this run was already converted to") << QStringList{"a.etf"};
}

void TestConvertCommand::resultsNeverReplaceDocuments()
{
    QFETCH(QString, target);
    QFETCH(QStringList, files);
    QFETCH(QString, message);
    QFETCH(QStringList, written);
    // Each row gets a fresh folder apart from m_dir, so the file listing below sees only this
    // row's files.
    QTemporaryDir folder;
    const QByteArray letter = "{\\rtf1\\ansi Dear reader,\\par}";
    const QByteArray text = "plain words\n";
    auto put = [&](const QString &name, const QByteArray &data) {
        QVERIFY(byteio::writeFileAtomically(QDir(folder.path()).filePath(name), data));
    };
    put(QStringLiteral("letter.rtf"), letter);
    put(QStringLiteral("a.rtf"), letter);
    put(QStringLiteral("a.txt"), text);
    QProcess p;
    p.setWorkingDirectory(folder.path());
    // Started directly instead of through quillora and with no --outdir, so results land beside
    // their documents in the working folder.
    p.start(QStringLiteral(QUILLORA_BIN), QStringList{QStringLiteral("--convert-to"), target} + files);
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Exit code 1 is expected even in row three, where one of the two documents was converted.
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(err.contains(message), qPrintable(err));
    auto contents = [&](const QString &name) {
        QByteArray b;
        byteio::readFile(QDir(folder.path()).filePath(name), b);
        return b;
    };
    // Every document as it was.
    QCOMPARE(contents(QStringLiteral("letter.rtf")), letter);
    QCOMPARE(contents(QStringLiteral("a.rtf")), letter);
    QCOMPARE(contents(QStringLiteral("a.txt")), text);
    QStringList expected = QStringList{"a.rtf", "a.txt", "letter.rtf"} + written;
    expected.sort();
    // The name-sorted listing must match exactly, so any extra file left by the run, including a
    // partial result, fails here.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expected);
    if (written.contains(QStringLiteral("a.etf"))) {
        // The result is the first document's.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("back")));
        // Converting a.etf back to text and finding "plain words" shows it came from a.txt, the
        // first document, not from the refused a.rtf.
        p.start(QStringLiteral(QUILLORA_BIN), {"--convert-to", "txt", "--outdir", "back", "a.etf"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(contents(QStringLiteral("back/a.txt")).startsWith("plain words"));
    }
}

// A file that is there but may not be read is reported with the system's
// reason; nothing is written.
void TestConvertCommand::unreadableFileGivesItsReason()
{
    const QString locked = path(QStringLiteral("locked.rtf"));
    if (::geteuid() == 0) {
        // The superuser reads any file whatever its mode: a kernel file that
        // refuses even him stands in for it.
        QVERIFY(QFile::link(QStringLiteral("/proc/sys/vm/compact_memory"), locked));
    } else {
        write(QStringLiteral("locked.rtf"), "{\\rtf1 secret}");
        // With every permission bit cleared, opening the file fails with EACCES for an ordinary
        // user.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    }
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("ul")));
    const Run r = quillora({QStringLiteral("--convert-to"), QStringLiteral("txt"), QStringLiteral("--outdir"),
                            QStringLiteral("ul"), QStringLiteral("locked.rtf")});
    QCOMPARE(r.code, 1);
    // The whole of standard error is compared: the document's name on one line, then the message
    // with the system's reason text.
    QCOMPARE(r.err, QStringLiteral("locked.rtf\nCannot read the document: Permission denied\n"));
    // The output folder must stay empty, with no partial result.
    QVERIFY(QDir(path(QStringLiteral("ul"))).isEmpty());
}

// Under a file-size limit the program is not killed: it says the result is
// too large, fails, and the earlier result stays whole.
void TestConvertCommand::fileSizeLimitIsReported()
{
    QByteArray big = "{\\rtf1\\ansi ";
    // 4000 lines of 27 characters plus a line end make about 112000 bytes of text, far over the
    // 16384-byte limit set below.
    for (int i = 0; i < 4000; ++i)
        big += "a line of the long document\\par ";
    big += "}";
    write(QStringLiteral("long.rtf"), big);
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("fs")));
    write(QStringLiteral("fs/long.txt"), "the earlier result\n");
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    // The modifier runs in the child between fork and exec, so only the program gets the limit and
    // the test process does not.
    p.setChildProcessModifier([] {
        // Sets both soft and hard limits to 16384 bytes. Writing past RLIMIT_FSIZE raises SIGXFSZ,
        // whose default action ends the process, so the NormalExit check below requires the
        // program to handle it.
        const rlimit limit{16384, 16384};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(QStringLiteral(QUILLORA_BIN), {QStringLiteral("--convert-to"), QStringLiteral("txt"), QStringLiteral("--outdir"),
                                          QStringLiteral("fs"), QStringLiteral("long.rtf")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("fs/long.txt\nCannot save the document!\nFile too large")), qPrintable(err));
    // The earlier fs/long.txt must be unchanged, and the listing that follows allows no other file
    // beside it.
    QCOMPARE(read(QStringLiteral("fs/long.txt")), QByteArray("the earlier result\n"));
    QCOMPARE(QDir(path(QStringLiteral("fs"))).entryList(QDir::Files), QStringList{"long.txt"});
}

void TestConvertCommand::missingAndDamagedFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");
    // This row has empty contents, so the test writes no file for it.
    QTest::newRow("missing") << QStringLiteral("gone.etf") << QByteArray() << QStringLiteral("Document not found!");
    // First byte 4 is a mode outside 0 to 3, which the program must reject as an unsupported
    // format.
    QTest::newRow("mode 4") << QStringLiteral("four.etf") << QByteArray("\x04junkjunkjunkjunkjunk")
                            << QStringLiteral("Unsupported file format!");
    // The literal is split after \x01 because a hex escape takes in every following hex digit, and
    // B would otherwise join it.
    QTest::newRow("damaged bzip2") << QStringLiteral("bz.etf") << QByteArray("\x01" "BZh9garbagegarbagegarbage")
                                   << QStringLiteral("error -");
}

void TestConvertCommand::missingAndDamagedFiles()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    // Empty contents means the file stays absent, so a zero-length file cannot be tested as a row
    // here.
    if (!contents.isEmpty())
        write(file, contents);
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("dm")));
    const Run r = quillora({QStringLiteral("--convert-to"), QStringLiteral("rtf"), QStringLiteral("--outdir"),
                            QStringLiteral("dm"), file});
    QVERIFY(r.code != 0);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // Whatever the failure, the output folder stays empty.
    QVERIFY(QDir(path(QStringLiteral("dm"))).isEmpty());
}

void TestConvertCommand::fileToolRoundTrip()
{
    QByteArray binary;
    // 70000 bytes from a mix of multiply, shift and xor. For example, i = 8 gives 1048 ^ 1 = 1049,
    // which is stored as 25 once cut to a char.
    for (quint32 i = 0; i < 70000; ++i)
        binary += char((i * 131u) ^ (i >> 3));
    write(QStringLiteral("blob.bin"), binary);
    Run r = quillora({QStringLiteral("--encrypt-file"), QStringLiteral("blob.bin"), QStringLiteral("blob.sealed"),
                      QStringLiteral("--passphrase-file"), QStringLiteral("pass.txt")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Success is announced on standard output with this exact message.
    QVERIFY(r.out.contains(QStringLiteral("File has been converted successfully!")));
    r = quillora({QStringLiteral("--decrypt-file"), QStringLiteral("blob.sealed"), QStringLiteral("blob.out"),
                  QStringLiteral("--passphrase-file"), QStringLiteral("pass.txt")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Decrypting with the same passphrase file must give back every byte.
    QCOMPARE(read(QStringLiteral("blob.out")), binary);
}

void TestConvertCommand::fileToolWrongPassphrase()
{
    write(QStringLiteral("note.txt"), "meet me at noon");
    // Encryption with pass.txt must succeed, or the decryption check below would prove nothing.
    QCOMPARE(quillora({QStringLiteral("--encrypt-file"), QStringLiteral("note.txt"), QStringLiteral("note.sealed"),
                       QStringLiteral("--passphrase-file"), QStringLiteral("pass.txt")})
                 .code,
             0);
    const Run r = quillora({QStringLiteral("--decrypt-file"), QStringLiteral("note.sealed"), QStringLiteral("note.out"),
                            QStringLiteral("--passphrase-file"), QStringLiteral("wrong.txt")});
    QVERIFY(r.code != 0);
    QVERIFY(r.err.contains(QStringLiteral("Invalid passphrase! Access denied!")));
    // As with documents, a wrong passphrase leaves no output file.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("note.out"))));
}

QTEST_GUILESS_MAIN(TestConvertCommand)
#include "tst_convertcommand.moc"
