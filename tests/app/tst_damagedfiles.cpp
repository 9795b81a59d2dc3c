/*
 * Checks that damaged files are reported instead of loaded silently: an ETF whose packed body
 * unpacks past etf::bodyLimit(), and ETF or RTF files that end early. Each case is met through the
 * main window's Open dialog, and through the program's command-line conversion. Fixtures from the
 * fuzz corpus are copied into a temporary directory under user-like names. That directory is also
 * the document folder, so the Open dialog starts there and only the file name has to be typed. The
 * oversized file leaves only the Untitled document; a cut-short file opens with the part that
 * could be read, unmodified, and the file on disk stays untouched.
 */
#include "app/docking/DockableForm.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "common/ByteIO.h"
#include "editor/RichEditPro.h"
#include "formats/Etf.h"
#include "settings/SettingsStore.h"

#include "TestFolders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

// Files that are cut short or made to exhaust memory, met as the user meets
// them: through the Open dialog of the main window, and on the command line.
class TestDamagedFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void compressionBombOpensNothing();
    void cutShortFileSaysSo_data();
    void cutShortFileSaysSo();
    void conversionRefuses_data();
    void conversionRefuses();

private:
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // A fixture of the fuzz corpus, copied under a name of the user's.
    QString place(const QString &fixture, const QString &name)
    {
        QByteArray data;
        byteio::readFile(QStringLiteral(QUILLORA_SOURCE_DIR "/fuzz/corpus/") + fixture, data);
        byteio::writeFileAtomically(path(name), data);
        // Returns the full path, which the tests open or pass to the converter.
        return path(name);
    }
    // Ctrl+O in the editor, the name typed into the Open dialog (which starts in
// the document folder of the settings) and Enter;
    // returns the text of the message box that followed, which is answered
    // with OK, or an empty text when none came.
    static QString openAsTheUserDoes(TMainForm &form, const QString &file);
};

void TestDamagedFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Settings and user data go under the temporary directory for the whole run.
    useTemporaryUserFolders(m_dir);
    TSettingsStore store;
    // The Open dialog starts in the document folder, so typing the bare file name finds the copied
    // fixture.
    store.writeString(QStringLiteral("Options"), QStringLiteral("DocumentFolder"), m_dir.path());
    QVERIFY(store.sync());
}

QString TestDamagedFiles::openAsTheUserDoes(TMainForm &form, const QString &file)
{
    QString boxText;
    bool typed = false;
    QTimer answer;
    answer.setInterval(20);
    // A 20 ms poll answers whichever modal is up. The file dialog gets the name typed once, as
    // soon as its name field exists. Every message box is confirmed with OK, and the text of the
    // last box is kept.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && !typed) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            typed = true;
            QTest::keyClicks(name, QFileInfo(file).fileName());
            QTest::keyClick(name, Qt::Key_Return);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxText = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start();
    // The key click returns only after the open finishes, because the dialogs run nested event
    // loops in which the poll timer keeps firing.
    QTest::keyClick(form.documents()->ActiveDocument()->Editor, Qt::Key_O, Qt::ControlModifier);
    answer.stop();
    return boxText;
}

void TestDamagedFiles::compressionBombOpensNothing()
{
    // 862 bytes that unpack to more than a gibibyte of RTF.
    const QString bomb = place(QStringLiteral("etf/bomb-beyond-1gib.etf"), QStringLiteral("letter.etf"));
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QString message = openAsTheUserDoes(form, bomb);
    // Shifting by 20 turns bytes into MB; a limit of 1048576 bytes shows as 1.
    QCOMPARE(message, bomb + QStringLiteral("\r\nThe document unpacks to more than %1 MB, more than any real document "
                                            "holds. It was not opened.")
                                 .arg(etf::bodyLimit() >> 20));
    // Nothing was opened: there is still one Untitled document, and the title is unchanged.
    QCOMPARE(form.documents()->DocumentList().size(), 1);
    QCOMPARE(form.documents()->ActiveDocument()->Path(), QStringLiteral("Untitled"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Untitled - Quillora"));
}

void TestDamagedFiles::cutShortFileSaysSo_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("begins");
    // wholeLength is the length of the complete document, so a shorter loaded text shows that only
    // part of it was read.
    QTest::addColumn<int>("wholeLength");
    // Three bzip2 blocks of a 2.6 MB letter; the file ends inside the third.
    QTest::newRow("compressed document") << "etf/cut-short.etf" << "letter.etf"
                                         << "A paragraph of a long letter that was cut short in the post.\n" << 2600000;
    QTest::newRow("RTF without its end") << "rtf/cut-short.rtf" << "letter.rtf" << "The first page of a letter.\n"
                                         << 100;
}

void TestDamagedFiles::cutShortFileSaysSo()
{
    QFETCH(QString, fixture);
    QFETCH(QString, name);
    QFETCH(QString, begins);
    QFETCH(int, wholeLength);
    const QString file = place(fixture, name);
    QByteArray before;
    byteio::readFile(file, before);
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QString message = openAsTheUserDoes(form, file);
    // The message starts with the full path and then gives two CRLF-separated lines.
    QCOMPARE(message, file + QStringLiteral("\r\nThe file ends before the document does: only part of it could be "
                                            "read.\r\nSave it under another name to keep the original file."));
    // What could be read is there to be saved elsewhere.
    TDockableForm *doc = form.documents()->ActiveDocument();
    QCOMPARE(doc->Path(), file);
    QCOMPARE(form.windowTitle(), name + QStringLiteral(" - Quillora"));
    const QString text = doc->Editor->document()->toPlainText();
    QVERIFY2(text.startsWith(begins), qPrintable(text.left(80)));
    QVERIFY(text.size() < wholeLength);
    // The loaded part counts as unmodified.
    QVERIFY(!doc->isModified());
    QByteArray after;
    byteio::readFile(file, after);
    // Opening leaves the damaged file on disk byte for byte the same.
    QCOMPARE(after, before);
}

void TestDamagedFiles::conversionRefuses_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    // These messages use a bare \n; each is matched in stderr right after the file path.
    const QString tooLarge = QStringLiteral("\nThe document unpacks to more than %1 MB, more than any real document holds. "
                                            "It was not opened.")
                                 .arg(etf::bodyLimit() >> 20);
    const QString endsEarly = QStringLiteral("\nThe file ends before the document does: only part of it could be read.");
    QTest::newRow("bomb") << "etf/bomb-beyond-1gib.etf" << "bomb.etf" << "rtf" << tooLarge;
    QTest::newRow("cut-short ETF") << "etf/cut-short.etf" << "cut.etf" << "rtf" << endsEarly;
    QTest::newRow("cut-short RTF") << "rtf/cut-short.rtf" << "cut.rtf" << "txt" << endsEarly;
}

void TestDamagedFiles::conversionRefuses()
{
    QFETCH(QString, fixture);
    QFETCH(QString, name);
    QFETCH(QString, target);
    QFETCH(QString, message);
    const QString file = place(fixture, name);
    // Each row gets its own output directory, named from its tag with spaces turned into hyphens,
    // for example out-cut-short-ETF.
    const QString out = path(QStringLiteral("out-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    QVERIFY(QDir().mkpath(out));
    QProcess p;
    // Runs the built program to convert the file to the row's target format into that directory.
    p.start(QStringLiteral(QUILLORA_BIN), {QStringLiteral("--convert-to"), target, QStringLiteral("--outdir"), out, file});
    // Allows up to 300000 ms, five minutes, for the conversion to finish.
    QVERIFY(p.waitForFinished(300000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // The process ends normally but with a non-zero exit code.
    QVERIFY(p.exitCode() != 0);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains(file + message), qPrintable(err));
    // No output file is left behind, not even a partial one.
    QCOMPARE(QDir(out).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

QTEST_MAIN(TestDamagedFiles)
#include "tst_damagedfiles.moc"
