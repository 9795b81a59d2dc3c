#include "documents/Conversion.h"
#include "app/ConversionIndicator.h"
#include "documents/ConversionQueue.h"
#include "documents/Converters.h"
#include "app/docking/DockableForm.h"
#include "app/DocumentFiles.h"
#include "documents/DocumentIO.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "commands/ActionList.h"
#include "common/ByteIO.h"
#include "editor/RichEditPro.h"
#include "settings/DataFolders.h"
#include "TestFolders.h"
#include "TestOffice.h"
#include "UserActions.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>

// Word documents through a real LibreOffice while the user goes on working in
// the main window: the real dialogs answered with typed names, the busy sign
// and its Cancel in the status bar, and the files on disk.
class TestConversions : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_office;
    QString m_word;      // a Word 97 document made by LibreOffice
    QString m_wordXml;   // the same as Word 2007
    QString m_boxText;   // the last message box answered

    QString path(const QString &name) const { return m_dir.filePath(name); }
    static QByteArray read(const QString &file)
    {
        QByteArray data;
        byteio::readFile(file, data);
        return data;
    }
    static bool isWordFile(const QString &file) { return read(file).startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")); }

    QString officeConvert(const QString &input, const QString &target, const QString &outDir)
    {
        QProcess p;
        p.start(m_office, {"-env:UserInstallation=file://" + path("lo-profile"), "--headless", "--convert-to", target,
                           "--outdir", outDir, input});
        p.waitForFinished(180000);
        return outDir + '/' + QFileInfo(input).completeBaseName() + '.' + target.section(':', 0, 0);
    }

    // Answers the next file dialog as a user does: the file type chosen from
    // its list (when given), the name typed over what the box holds, Enter.
    // A question whether to replace the file is answered Yes.
    void answerFileDialog(const QString &name, const QString &type = {})
    {
        QTimer::singleShot(20, this, [this, name, type] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                answerFileDialog(name, type);
                return;
            }
            if (!type.isEmpty()) {
                auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                types->setCurrentIndex(types->findText(type, Qt::MatchStartsWith));
                emit types->textActivated(types->currentText());
            }
            auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            // The completion list would take the Enter meant for the dialog.
            box->setCompleter(nullptr);
            // The user goes to the file's folder, then types its name.
            dialog->setDirectory(QFileInfo(name).absolutePath());
            box->setFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, QFileInfo(name).fileName());
            answerReplaceQuestion(dialog);
            QTest::keyClick(box, Qt::Key_Return);
        });
    }
    void answerReplaceQuestion(QPointer<QFileDialog> dialog)
    {
        QTimer::singleShot(20, this, [this, dialog] {
            if (!dialog || !dialog->isVisible())
                return;
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
            else
                answerReplaceQuestion(dialog);
        });
    }
    // Presses the default button of the next message box; its text is kept.
    void answerNextMessageBox(QMessageBox::StandardButton button = QMessageBox::NoButton)
    {
        QTimer::singleShot(20, this, [this, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                answerNextMessageBox(button);
                return;
            }
            m_boxText = box->text();
            if (button != QMessageBox::NoButton)
                box->button(button)->click();
            else
                box->accept();
        });
    }

    // The window on screen; what is left unsaved at a test's end is dropped.
    static bool showWindow(TMainForm &form)
    {
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        form.show();
        return QTest::qWaitForWindowExposed(&form);
    }
    static TConversionIndicator *indicator(TMainForm &form) { return form.findChild<TConversionIndicator *>(); }
    static QAction *menuEntry(TMainForm &form, const QString &menu, const QString &caption)
    {
        for (QAction *a : form.actions()->menu(menu)->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
    // Every file in the target's folder, hidden ones too: nothing half-written.
    static QStringList filesBeside(const QString &target)
    {
        return QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static QStringList conversionFolders()
    {
        return QDir(datafolders::runFolder()).entryList({"convert-*"}, QDir::Dirs | QDir::Hidden);
    }

private slots:
    void initTestCase()
    {
        useTemporaryUserFolders(m_dir);
        m_office = converters::officeProgram();
        if (m_office.isEmpty())
            QSKIP("LibreOffice is not installed: the converters have nothing to run");
        QVERIFY(byteio::writeFileAtomically(path("letter.rtf"), "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}"
                                                                "{\\b Bold words} and plain\\par Second paragraph\\par}"));
        m_word = officeConvert(path("letter.rtf"), "doc:MS Word 97", path("made"));
        m_wordXml = officeConvert(path("letter.rtf"), "docx", path("made"));
        QVERIFY(isWordFile(m_word));
        QVERIFY(QFileInfo(m_wordXml).size() > 0);
    }

    void typingGoesOnWhileAWordDocumentOpens()
    {
        TMainForm form;
        QVERIFY(showWindow(form));
        TDockableForm *notes = form.documents()->ActiveDocument();
        TConversionIndicator *busy = indicator(form);
        QVERIFY(busy && !busy->isVisible());

        answerFileDialog(m_word);
        QVERIFY(pressKey(&form, Qt::Key_O, Qt::ControlModifier));
        // Open returned with the conversion under way.
        QVERIFY(busy->isVisible());
        QCOMPARE(busy->text(), QStringLiteral("Converting letter.doc..."));
        QCOMPARE(form.documents()->DocumentList().size(), 1);

        // The user comes back to the window, clicks into the document in
        // front of them and goes on typing.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::mouseClick(notes->Editor->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
        QTRY_COMPARE(QApplication::focusWidget(), notes->Editor);
        QTest::keyClicks(QApplication::focusWidget(), "typed meanwhile");
        QCOMPARE(notes->Editor->text(), QStringLiteral("typed meanwhile"));
        QVERIFY2(busy->isVisible(), "the conversion ended before the keys were typed");

        // The converted document arrives in a tab of its own, the typed one
        // being no longer an untouched untitled document.
        QTRY_COMPARE_WITH_TIMEOUT(form.documents()->DocumentList().size(), 2, 120000);
        TDockableForm *letter = form.documents()->ActiveDocument();
        QCOMPARE(letter->Path(), m_word);
        QCOMPARE(letter->Format, DocumentFormat::DOC);
        QVERIFY2(letter->Editor->text().contains("Bold words and plain"), qPrintable(letter->Editor->text()));
        QVERIFY(!letter->isModified());
        QCOMPARE(form.windowTitle(), QStringLiteral("letter.doc - Quillora"));
        QCOMPARE(notes->Editor->text(), QStringLiteral("typed meanwhile"));
        QVERIFY(notes->isModified());
        QVERIFY(!busy->isVisible());
        QCOMPARE(conversionFolders(), QStringList());
    }

    void cancelStopsASaveAndWritesNothing_data()
    {
        QTest::addColumn<bool>("export_");
        QTest::addColumn<QByteArray>("previous"); // empty: no file yet
        QTest::newRow("Save As Microsoft Word over a file") << false << QByteArray("the previous file");
        QTest::newRow("Save As Microsoft Word, a new file") << false << QByteArray();
        QTest::newRow("Export Word 6.0/95 over a file") << true << QByteArray("the previous file");
        QTest::newRow("Export Word 6.0/95, a new file") << true << QByteArray();
    }
    void cancelStopsASaveAndWritesNothing()
    {
        QFETCH(bool, export_);
        QFETCH(QByteArray, previous);
        TMainForm form;
        QVERIFY(showWindow(form));
        TDockableForm *doc = form.documents()->ActiveDocument();
        doc->Editor->setFocus();
        QTest::keyClicks(doc->Editor, "Draft that must not land");
        const QString target = path(QStringLiteral("%1-%2.doc").arg(export_ ? "exported" : "kept").arg(previous.size()));
        QFile::remove(target);
        if (!previous.isEmpty())
            QVERIFY(byteio::writeFileAtomically(target, previous));

        auto save = [&] {
            if (export_) {
                answerFileDialog(target, "Word for Windows 6.0/95");
                menuEntry(form, "ToolsExportMenu", "Word 6.0/95...")->trigger();
            } else {
                answerFileDialog(target, "Microsoft Word");
                QVERIFY(clickMenuItem(form.menuBar(), form.actions()->menu("FileMenu"), form.actions()->action("FileSaveAsCmd")));
            }
        };
        const QStringList before = filesBeside(target);
        save();
        TConversionIndicator *busy = indicator(form);
        QVERIFY(busy->isVisible());
        QCOMPARE(busy->text(), QStringLiteral("Saving %1...").arg(QFileInfo(target).fileName()));
        // LibreOffice is at work when the user presses Cancel.
        QTRY_VERIFY_WITH_TIMEOUT(testoffice::worksIn(datafolders::runFolder()), 60000);
        QTest::mouseClick(busy->cancelButton(), Qt::LeftButton);

        // Stopped at once; the status bar follows at the next turn.
        QVERIFY(!testoffice::worksIn(datafolders::runFolder()));
        QTRY_VERIFY(!busy->isVisible());
        QCOMPARE(conversionFolders(), QStringList());
        QTest::qWait(200); // a report would come up now
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        if (previous.isEmpty())
            QVERIFY(!QFileInfo::exists(target));
        else
            QCOMPARE(read(target), previous);
        QCOMPARE(filesBeside(target), before);
        QCOMPARE(doc->Path(), QStringLiteral("Untitled"));
        QVERIFY(doc->isModified());

        // Not cancelled, it arrives whole, and Save As makes the document that file.
        save();
        QTRY_VERIFY_WITH_TIMEOUT(!busy->isVisible(), 120000);
        QVERIFY(isWordFile(target));
        QTextDocument back;
        QVERIFY(docio::read(back, target, DocumentFormat::DOC, 4).ok());
        QCOMPARE(back.toPlainText(), QStringLiteral("Draft that must not land"));
        QCOMPARE(doc->Path(), export_ ? QStringLiteral("Untitled") : target);
        QCOMPARE(doc->isModified(), export_);
        if (!export_)
            QCOMPARE(doc->Format, DocumentFormat::DOC);
    }

    void cancelStopsAnOpenAndOpensNothing()
    {
        TMainForm form;
        QVERIFY(showWindow(form));
        const QString caption = form.windowTitle();
        TConversionIndicator *busy = indicator(form);
        answerFileDialog(m_word);
        QVERIFY(pressKey(&form, Qt::Key_O, Qt::ControlModifier));
        QCOMPARE(busy->text(), QStringLiteral("Converting letter.doc..."));
        QTRY_VERIFY_WITH_TIMEOUT(testoffice::worksIn(datafolders::runFolder()), 60000);
        QTest::mouseClick(busy->cancelButton(), Qt::LeftButton);

        QVERIFY(!testoffice::worksIn(datafolders::runFolder()));
        QTRY_VERIFY(!busy->isVisible());
        QCOMPARE(conversionFolders(), QStringList());
        QTest::qWait(200); // a report or the document would come now
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(form.documents()->DocumentList().size(), 1);
        QCOMPARE(form.documents()->ActiveDocument()->Path(), QStringLiteral("Untitled"));
        QCOMPARE(form.documents()->ActiveDocument()->Editor->text(), QString());
        QCOMPARE(form.windowTitle(), caption);

        // Asked again, it opens.
        answerFileDialog(m_word);
        QVERIFY(pressKey(&form, Qt::Key_O, Qt::ControlModifier));
        QTRY_COMPARE_WITH_TIMEOUT(form.windowTitle(), QStringLiteral("letter.doc - Quillora"), 120000);
        QVERIFY(form.documents()->ActiveDocument()->Editor->text().contains("Second paragraph"));
    }

    void textTypedDuringASaveKeepsTheDocumentModified()
    {
        TMainForm form;
        QVERIFY(showWindow(form));
        TDockableForm *doc = form.documents()->ActiveDocument();
        doc->Editor->setFocus();
        QTest::keyClicks(doc->Editor, "First words");
        const QString target = path("growing.doc");
        answerFileDialog(target, "Microsoft Word");
        QVERIFY(clickMenuItem(form.menuBar(), form.actions()->menu("FileMenu"), form.actions()->action("FileSaveAsCmd")));
        QVERIFY(indicator(form)->isVisible());
        QTest::keyClicks(doc->Editor, " and later ones");
        QTRY_VERIFY_WITH_TIMEOUT(!indicator(form)->isVisible(), 120000);
        // The file holds what was there when Save As was chosen; the rest is
        // not saved, and the document says so.
        QTextDocument back;
        QVERIFY(docio::read(back, target, DocumentFormat::DOC, 4).ok());
        QCOMPARE(back.toPlainText(), QStringLiteral("First words"));
        QCOMPARE(doc->Path(), target);
        QVERIFY(doc->isModified());
        QCOMPARE(doc->Editor->text(), QStringLiteral("First words and later ones"));
    }

    void closingWaitsForTheWordFile()
    {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TDockableForm *doc = form.documents()->ActiveDocument();
        form.documents()->NewTab("Untitled"); // so that closing the first one removes it
        form.documents()->ActivateDocument(0);
        doc->Editor->setFocus();
        QTest::keyClicks(doc->Editor, "Written before the window goes");
        const QString target = path("closing.doc");
        // "Save changes?" Yes, then the save dialog.
        answerNextMessageBox(QMessageBox::Yes);
        QTimer::singleShot(0, this, [this, target] { answerFileDialog(target, "Microsoft Word"); });
        QVERIFY(form.documents()->Close(doc));
        QVERIFY(m_boxText.startsWith("Save changes to Untitled"));
        QCOMPARE(form.documents()->DocumentList().size(), 1);
        QVERIFY(isWordFile(target));

        // Cancelled while it waits: the window stays, modified, and no file.
        TDockableForm *other = form.documents()->ActiveDocument();
        other->Editor->setFocus();
        QTest::keyClicks(other->Editor, "Kept open");
        form.documents()->NewTab("Untitled");
        const QString second = path("abandoned.doc");
        answerNextMessageBox(QMessageBox::Yes);
        QTimer::singleShot(0, this, [this, second] { answerFileDialog(second, "Microsoft Word"); });
        std::function<void()> cancelWait = [&] {
            QTimer::singleShot(20, this, [&] {
                auto *wait = form.findChild<QProgressDialog *>("ConversionWait");
                if (wait && wait->isVisible() && testoffice::worksIn(datafolders::runFolder()))
                    QTest::mouseClick(wait->findChild<QPushButton *>(), Qt::LeftButton);
                else
                    cancelWait();
            });
        };
        cancelWait();
        QVERIFY(!form.documents()->Close(other));
        QVERIFY(form.documents()->DocumentList().contains(other));
        QVERIFY(other->isModified());
        QVERIFY(!QFileInfo::exists(second));
        for (TDockableForm *d : form.documents()->DocumentList())
            d->setModified(false);
    }

    void importArrivesInANewDocument()
    {
        TMainForm form;
        QVERIFY(showWindow(form));
        answerFileDialog(m_wordXml);
        menuEntry(form, "ToolsImportMenu", "Word 97/2000...")->trigger();
        QVERIFY(indicator(form)->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(form.documents()->DocumentList().size(), 2, 120000);
        TDockableForm *imported = form.documents()->ActiveDocument();
        QCOMPARE(imported->Path(), QStringLiteral("Untitled"));
        QVERIFY(imported->Editor->text().contains("Bold words and plain"));
        QVERIFY(!indicator(form)->isVisible());
    }

    void copiesForWriterAreGoneWhenTheProgramEnds()
    {
        // A real run of the program's window: Edit in MS Word, a Word save
        // still running, and the window closed.
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", path("home")); // Writer's own profile, not the user's
        QDir().mkpath(path("home"));
        helper.setProcessEnvironment(env);
        helper.start(CONVERSION_EXIT_HELPER, {path("at-exit.doc")});
        QVERIFY(helper.waitForFinished(180000));
        QCOMPARE(helper.exitCode(), 0);
        const QStringList lines = QString::fromLocal8Bit(helper.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const QString copy = lines[0];
        testoffice::killAllWith(copy); // the Writer told to open it
        // Private while it lived, gone with the program.
        QCOMPARE(lines[1], QStringLiteral("600"));
        QVERIFY(copy.startsWith(datafolders::privateTempFolder()));
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(!QFileInfo::exists(QFileInfo(copy).path()));
        // The save was waited for before the program ended.
        QVERIFY(isWordFile(path("at-exit.doc")));
    }
};

QTEST_MAIN(TestConversions)
#include "tst_conversions.moc"
