/*
 * Checks that plain-text files keep their bytes through the application. Each data row builds a
 * file's exact bytes from a text and an encoding. The window opens that file through the File Open
 * command, saves it unchanged, and then the separate converter program is run on the same file.
 * Answers to file dialogs and message boxes are queued on zero-delay timers before the command
 * that opens them, because the command does not return while its dialog is up. A Window value owns
 * one main form per check and closes it when it goes out of scope. The encoding is then written to
 * the settings store before the converter process starts.
 */
#include "app/docking/DockableForm.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "common/ByteIO.h"
#include "common/CodePage.h"
#include "editor/RichEditPro.h"
#include "settings/SettingsStore.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Plain-text files as the user meets them: opened and saved in the window,
// and converted on the command line, they come back byte for byte.
class TestTextFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // The byte forms a test text can be written in. Utf8Bom and Utf16 put a byte-order mark before
    // the text, and the others have none.
    enum Kind { Ansi, Oem, Utf8, Utf8Bom, Utf16 };

    // Builds the exact bytes a file of that kind holds. Ansi and Oem go through the system's ANSI
    // or OEM code page, Utf8 has no mark, Utf8Bom puts the standard EF BB BF mark first, and Utf16
    // is little-endian after an FF FE mark.
    static QByteArray bytesOf(const QString &text, Kind kind)
    {
        switch (kind) {
        case Ansi: return codepage::toCodePage(text, codepage::ansiCodePage());
        case Oem: return codepage::toCodePage(text, codepage::oemCodePage());
        case Utf8: return text.toUtf8();
        case Utf8Bom: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        case Utf16: {
            QStringEncoder enc(QStringEncoder::Utf16LE);
            return QByteArray("\xFF\xFE", 2) + QByteArray(enc.encode(text));
        }
        }
        // Reached only for a value outside the enum, and then gives an empty array.
        return {};
    }
    // Raw bytes of a file with no decoding, so comparisons see marks and CR or LF exactly as they
    // were written.
    static QByteArray contents(const QString &file)
    {
        QByteArray data;
        byteio::readFile(file, data);
        return data;
    }
    // Typing as a keyboard does: letters beyond ASCII come as key events
    // carrying their text, as an input method or a compose key sends them.
    static void type(QWidget *widget, const QString &text)
    {
        for (QChar c : text) {
            // A character below 0x80 has a key of its own that keyClick can press. Any other
            // character cannot be named as a key, so it is sent as a Key_unknown event whose text
            // carries it.
            if (c.unicode() < 0x80)
                QTest::keyClick(widget, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Finds a main-window action by its object name. Callers trigger the result at once, so the
    // name must match an action the form has.
    static QAction *command(TMainForm &form, const char *name) { return form.findChild<QAction *>(QLatin1String(name)); }

    // The next file dialog gets the name typed (and the filter picked from
    // the type box when one is given), then Enter.
    void answerNextFileDialog(const QString &name, const QString &filterText = QString())
    {
        // A zero-delay timer fires at the next turn of the event loop. That turn comes inside the
        // modal loop of the dialog that the following command opens.
        QTimer::singleShot(0, this, [this, name, filterText] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // When no file dialog is up yet, the same answer is queued again. This retries on
            // every turn until a file dialog is the active modal widget.
            if (!dialog) {
                answerNextFileDialog(name, filterText);
                return;
            }
            // The file type is picked before the name is typed. newTextFilesGetLfAndTheSetting
            // relies on this order when it types the bare name "script" and expects script.txt.
            if (!filterText.isEmpty())
                chooseFileType(dialog, filterText);
            typeFileName(dialog, name);
        });
    }
    // The next message box: its text is kept and the button pressed.
    QString m_boxText;
    // Queues the answer for the next message box. It retries the same way answerNextFileDialog
    // does until a QMessageBox is the active modal widget.
    void answerNextMessageBox(QMessageBox::StandardButton button)
    {
        // Cleared at once, so a check made after the command sees only the text of a box that the
        // command raised.
        m_boxText.clear();
        QTimer::singleShot(0, this, [this, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                answerNextMessageBox(button);
                return;
            }
            // The text is read before the click, because the click closes the box.
            m_boxText = box->text();
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
    }

    // One main form per check, with its Encoding setting applied before it is shown. askSave
    // always answers No, so the close in the destructor never stops at a save prompt.
    struct Window
    {
        TMainForm form;
        Window(int encoding)
        {
            form.settings().Encoding = encoding;
            form.show();
            form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        }
        ~Window() { form.close(); }
        // The document that the last command opened or made current.
        TDockableForm *active() const { return form.documents()->ActiveDocument(); }
    };

    // The converter's exit code, -1 when it timed out or did not exit normally, and everything it
    // wrote to standard error.
    struct Run
    {
        int code;
        QString err;
    };
    // Runs the program at the path QUILLORA_BIN in the given folder, so relative paths in args
    // resolve from there.
    Run quillora(const QStringList &args, const QString &folder)
    {
        QProcess p;
        p.setWorkingDirectory(folder);
        p.start(QStringLiteral(QUILLORA_BIN), args);
        // Waits up to sixty seconds. On time-out the process is killed and the run is reported as
        // code -1 with the text "timed out".
        if (!p.waitForFinished(60000)) {
            p.kill();
            return {-1, QStringLiteral("timed out")};
        }
        // A crash gives an abnormal exit status, and its exit code is then reported as -1 rather
        // than as a number that would mean nothing.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
    }
    // Writes Options/Encoding and flushes the store, so the converter started next runs under the
    // same setting as the window did. A failing QVERIFY here returns only from this helper, but
    // the calling test is still marked failed.
    static void storeEncoding(int encoding)
    {
        TSettingsStore store;
        store.writeInteger(QStringLiteral("Options"), QStringLiteral("Encoding"), encoding);
        QVERIFY(store.sync());
    }

private slots:
    // Runs once before any test function. m_dir lives as long as the test object, so the folders
    // it backs last for the whole run.
    void initTestCase() { useTemporaryUserFolders(m_dir); }

    // Every encoding a text file may be in, with every line-end style:
    // opened and saved unchanged in the window, and converted to txt on the
    // command line, the file comes back byte for byte.
    void unchangedFilesKeepTheirBytes_data()
    {
        // setting is the Encoding value used by both the window and the converter. bytes is the
        // exact file content. shown is a prefix the editor text must start with, and an empty
        // string lets any text pass that check.
        QTest::addColumn<int>("setting");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        const QString western = QStringLiteral("Grüße aus dem Café, 5 € das Stück");
        const QString dos = QStringLiteral("Grüße │ café ½");
        const QString wide = QStringLiteral("naïve 日本語 € 😀");
        // Each entry pairs a text with the byte form it is written in and the setting it is read
        // under. The settings 0, 1 and 4 are the values the entry names call ansi, oem and utf-8.
        const struct {
            const char *name;
            Kind kind;
            int setting;
            QString text;
        } encodings[] = {
            {"ansi read under utf-8", Ansi, 4, western},
            {"ansi", Ansi, 0, western},
            {"oem", Oem, 1, dos},
            {"utf-8", Utf8, 4, wide},
            {"utf-8 under ansi", Utf8, 0, western}, // shown in the ANSI code page, kept as it is
            {"utf-8 with mark", Utf8Bom, 4, wide},
            {"utf-8 with mark under ansi", Utf8Bom, 0, wide},
            {"utf-16", Utf16, 4, wide},
            {"utf-16 under oem", Utf16, 1, wide},
        };
        const struct {
            const char *name;
            const char *end;
        } ends[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};
        for (const auto &e : encodings)
            for (const auto &l : ends) {
                const QString end = QLatin1String(l.end);
                // Each sample has three lines, one empty line between them and a final line end.
                // With CR, for example, the text is the sample text, then \r, "second line", \r\r,
                // "end" and \r, so empty lines and a trailing line end are both covered.
                const QString text = e.text + end + QStringLiteral("second line") + end + end + QStringLiteral("end") + end;
                const QByteArray bytes = bytesOf(text, e.kind);
                // Only UTF-8 bytes read under the ANSI setting appear as something other than the
                // text itself. Each byte then shows as an ANSI character, so the expected prefix
                // is the text's UTF-8 bytes decoded in that code page.
                const QString shown = e.kind == Utf8 && e.setting == 0
                                          ? codepage::fromCodePage(e.text.toUtf8(), codepage::ansiCodePage())
                                          : e.text;
                // Row names join the entry name and the line-end name, for example "oem, CR LF".
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(e.name), QLatin1String(l.name))))
                    << e.setting << bytes << shown;
            }
        // Every byte of the 8-bit code pages, the ones they leave undefined too.
        QByteArray everyByte;
        // Gives 254 bytes, 0 to 255 without CR and LF. One CR LF is then added, so the file is a
        // single line of 256 bytes.
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                everyByte += char(b);
        everyByte += "\r\n";
        // shown is empty here, so these rows check only for replacement characters and for the
        // byte-for-byte round trip.
        QTest::newRow("every byte, ansi") << 0 << everyByte << QString();
        QTest::newRow("every byte, read under utf-8") << 4 << everyByte << QString();
        QTest::newRow("every byte, oem") << 1 << everyByte << QString();
        // The ANSI bytes of the western text with no line end, read under the utf-8 setting. The
        // editor must still show the text itself.
        QTest::newRow("no line end at all") << 4 << bytesOf(western, Ansi) << western;
        // A zero-byte file must open and save as zero bytes, and the converter must write zero
        // bytes too.
        QTest::newRow("empty") << 4 << QByteArray() << QString();
    }
    void unchangedFilesKeepTheirBytes()
    {
        QFETCH(int, setting);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath(QStringLiteral("sample.txt"));
        QVERIFY(byteio::writeFileAtomically(file, bytes));
        {
            // The window lives in this inner block, so it is closed before the converter works on
            // the same file.
            Window w(setting);
            // Queued before the trigger, because trigger() returns only after the dialog it opens
            // has been answered.
            answerNextFileDialog(file);
            command(w.form, "FileOpenCmd")->trigger();
            QCOMPARE(w.active()->Path(), file);
            const QString text = w.active()->Editor->text();
            QVERIFY2(text.startsWith(shown), qPrintable(text));
            // No byte may come out as U+FFFD, not even the bytes a code page leaves undefined.
            QVERIFY(!text.contains(QChar::ReplacementCharacter));
            command(w.form, "FileSaveCmd")->trigger();
            // Saving a document with no edits must write back exactly the bytes that were read,
            // marks and line ends included.
            QCOMPARE(contents(file), bytes);
        }

        // The converter reads the setting from the store rather than from this process, so it is
        // written and flushed first.
        storeEncoding(setting);
        // The output folder is created first and passed to the converter relative to its working
        // folder.
        QDir(folder.path()).mkdir(QStringLiteral("out"));
        const Run run = quillora({"--convert-to", "txt", "--outdir", "out", "sample.txt"}, folder.path());
        QCOMPARE(run.code, 0);
        // The converted copy in out/ must equal the source byte for byte as well.
        QCOMPARE(contents(QDir(folder.path()).filePath(QStringLiteral("out/sample.txt"))), bytes);
    }

    // Typed characters that the file's 8-bit encoding has no byte for: Save
    // asks whether to write UTF-8 instead of substitutes.
    void charactersThatDoNotFitAsk_data()
    {
        // button is the answer given to the prompt. saved is the file's bytes afterwards, and
        // modified says whether the document still counts as changed.
        QTest::addColumn<int>("button");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<bool>("modified");
        // Yes writes the whole text, typed arrow included, as UTF-8. No writes é as the single
        // code-page byte and the arrow as ?. Cancel leaves the original bytes on disk and the
        // document modified. CR LF is kept in every case.
        QTest::newRow("yes: utf-8") << int(QMessageBox::Yes) << QByteArray("caf\xC3\xA9 \xE2\x86\x92\r\nline\r\n") << false;
        QTest::newRow("no: substitutes") << int(QMessageBox::No) << QByteArray("caf\xE9 ?\r\nline\r\n") << false;
        QTest::newRow("cancel: not saved") << int(QMessageBox::Cancel) << QByteArray("caf\xE9\r\nline\r\n") << true;
    }
    void charactersThatDoNotFitAsk()
    {
        QFETCH(int, button);
        QFETCH(QByteArray, saved);
        QFETCH(bool, modified);
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath(QStringLiteral("old.txt"));
        // The single byte after "caf" is shown as é, as checked below. The 8-bit file is read
        // under the utf-8 setting, as in the "ansi read under utf-8" rows.
        QVERIFY(byteio::writeFileAtomically(file, "caf\xE9\r\nline\r\n"));
        Window w(4);
        answerNextFileDialog(file);
        command(w.form, "FileOpenCmd")->trigger();
        TDockableForm *doc = w.active();
        QCOMPARE(doc->Editor->text().left(4), QStringLiteral("café"));
        doc->Editor->setFocus();
        // End moves the caret to the end of the first line, so " →" lands right after café.
        QTest::keyClick(doc->Editor, Qt::Key_End);
        type(doc->Editor, QStringLiteral(" →"));
        answerNextMessageBox(QMessageBox::StandardButton(button));
        command(w.form, "FileSaveCmd")->trigger();
        // The prompt starts with the file path and a CR LF, then its message.
        QVERIFY2(m_boxText.startsWith(file + QStringLiteral("\r\nThe document holds characters that its encoding")),
                 qPrintable(m_boxText));
        QCOMPARE(contents(file), saved);
        QCOMPARE(doc->isModified(), modified);
    }

    // A new document saved as text: the "Encoding" setting and LF line ends,
    // as shell scripts and configuration files need.
    void newTextFilesGetLfAndTheSetting_data()
    {
        // setting is the Encoding value of the window. saved is the exact content expected from
        // the first Save As.
        QTest::addColumn<int>("setting");
        QTest::addColumn<QByteArray>("saved");
        // Under the utf-8 and ansi settings, only the byte for é differs, and each line ends with
        // LF alone.
        QTest::newRow("utf-8") << 4 << QByteArray("#!/bin/sh\necho caf\xC3\xA9\n");
        QTest::newRow("ansi") << 0 << QByteArray("#!/bin/sh\necho caf\xE9\n");
        // Setting 2 writes UTF-16 little-endian with its FF FE mark, as bytesOf builds it.
        QTest::newRow("unicode") << 2 << bytesOf(QStringLiteral("#!/bin/sh\necho café\n"), Utf16);
    }
    void newTextFilesGetLfAndTheSetting()
    {
        QFETCH(int, setting);
        QFETCH(QByteArray, saved);
        QTemporaryDir folder;
        Window w(setting);
        // The documents folder is the temporary one, so the bare name typed in the Save As dialog
        // lands there.
        w.form.settings().DocumentFolder = folder.path();
        TDockableForm *doc = w.active();
        doc->Editor->setFocus();
        // ASCII is typed with keyClicks. The é in the next line needs type(), which sends it as
        // key text.
        QTest::keyClicks(doc->Editor, QStringLiteral("#!/bin/sh"));
        QTest::keyClick(doc->Editor, Qt::Key_Return);
        type(doc->Editor, QStringLiteral("echo café"));
        QTest::keyClick(doc->Editor, Qt::Key_Return);
        // Choosing the Text Files filter is what makes the bare name "script" be saved as
        // script.txt.
        answerNextFileDialog(QStringLiteral("script"), QStringLiteral("Text Files"));
        command(w.form, "FileSaveAsCmd")->trigger();
        const QString file = QDir(folder.path()).filePath(QStringLiteral("script.txt"));
        QCOMPARE(contents(file), saved);
        // Saved again, it stays as it was written.
        QTest::keyClicks(doc->Editor, QStringLiteral("exit"));
        command(w.form, "FileSaveCmd")->trigger();
        // The file grows, and its first bytes stay those of the first save, so a second save
        // changes neither the encoding nor the line ends.
        QCOMPARE(contents(file).size() > saved.size(), true);
        QVERIFY(contents(file).startsWith(saved));
    }
};

// Creates the QApplication that widget tests need, then runs every private slot in turn. Each
// _data slot feeds its rows to the slot of the same name.
QTEST_MAIN(TestTextFiles)
#include "tst_textfiles.moc"
