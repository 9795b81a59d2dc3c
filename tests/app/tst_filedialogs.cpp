#include "app/docking/DockableForm.h"
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/FrmFileType.h"
#include "app/MainForm.h"
#include "commands/ActionList.h"
#include "common/ByteIO.h"
#include "editor/RichEditPro.h"
#include "formats/FrmPasswordInp.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <unistd.h>

class TestFileDialogs : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Answers the next file dialog as a user does: picks the filter whose
    // text starts with filterText by arrowing through the type box, types the
    // name and presses Enter (an empty name: Esc). The folder the dialog
    // showed when it came up is kept.
    QString m_dialogFolder, m_dialogTitle;
    void answerNextFileDialog(const QString &filterText, const QString &name)
    {
        m_dialogFolder.clear();
        QTimer::singleShot(0, this, [this, filterText, name] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                answerNextFileDialog(filterText, name);
                return;
            }
            m_dialogFolder = dialog->directory().absolutePath();
            m_dialogTitle = dialog->windowTitle();
            if (!filterText.isEmpty()) {
                chooseFileType(dialog, filterText);
                auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                QVERIFY(types);
                QVERIFY2(types->currentText().startsWith(filterText), qPrintable(types->currentText()));
            }
            auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(box);
            if (name.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            typeFileName(dialog, name);

        });
    }
    static QAction *command(TMainForm &form, const char *name)
    {
        return form.findChild<QAction *>(QLatin1String(name));
    }
    static QByteArray contents(const QString &file)
    {
        QByteArray data;
        byteio::readFile(file, data);
        return data;
    }
    static bool haveLibreOffice() { return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty(); }

    // Presses a button of the next message box that comes up; its text is kept.
    QString m_boxText;
    void answerNextMessageBox()
    {
        QTimer::singleShot(0, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                answerNextMessageBox();
                return;
            }
            m_boxText = box->text();
            box->accept();
        });
    }

private slots:
    void initTestCase() { useTemporaryUserFolders(m_dir); }

    void passphraseEntry()
    {
        TfrmPasswordInp dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Passphrase"));
        QVERIFY(dialog.findChild<QLabel *>()->text() == QStringLiteral("Enter the passphrase:"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(dialog.edPassphrase()->echoMode(), QLineEdit::Password);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("btnOK"))->isDefault());

        // OK on an empty field warns and keeps the dialog open.
        answerNextMessageBox();
        QTest::keyClick(dialog.edPassphrase(), Qt::Key_Return);
        QCOMPARE(m_boxText, QStringLiteral("Enter the passphrase to open the document!"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);

        QTest::keyClicks(dialog.edPassphrase(), QStringLiteral("Secret pass "));
        QTest::keyClick(dialog.edPassphrase(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.passphrase(), QByteArray("Secret pass "));

        // Escape: an empty answer.
        QTimer::singleShot(0, this, [] {
            if (auto *d = qobject_cast<TfrmPasswordInp *>(QApplication::activeModalWidget())) {
                QTest::keyClicks(d->edPassphrase(), QStringLiteral("typed"));
                QTest::keyClick(d->edPassphrase(), Qt::Key_Escape);
            }
        });
        QCOMPARE(TfrmPasswordInp::ask(), QByteArray());
    }

    void encodingQuestion()
    {
        TfrmFileType dialog(QStringLiteral("Open File As"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Open File As"));
        QStringList choices;
        for (QRadioButton *b : dialog.findChildren<QRadioButton *>())
            choices << b->text();
        QCOMPARE(choices, (QStringList{"ANSI (Windows)", "OEM (DOS)", "UNICODE", "UTF-8"}));
        QCOMPARE(dialog.encoding(), 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A double click on a choice answers at once; there is no cancelling.
        QRadioButton *unicode = dialog.findChildren<QRadioButton *>()[2];
        QTest::mouseDClick(unicode, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.encoding(), 2);
        dialog.setEncoding(4);
        dialog.show();
        dialog.reject();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.encoding(), 4);
    }

    // File > Open of a file the user may not read: the message gives the
    // system's reason, not "Document not found!", and nothing opens.
    void unreadableFileGivesItsReason()
    {
        QTemporaryDir folder;
        const QString locked = QDir(folder.path()).filePath(QStringLiteral("locked.rtf"));
        if (::geteuid() == 0) {
            // The superuser reads any file whatever its mode: a kernel file
            // that refuses even him stands in for it.
            QVERIFY(QFile::link(QStringLiteral("/proc/sys/vm/compact_memory"), locked));
        } else {
            QVERIFY(byteio::writeFileAtomically(locked, "{\\rtf1 secret}"));
            QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        }
        TMainForm form;
        form.settings().DocumentFolder = folder.path();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        answerNextFileDialog(QString(), QStringLiteral("locked.rtf"));
        answerNextMessageBox();
        m_boxText.clear();
        command(form, "FileOpenCmd")->trigger();
        QTRY_VERIFY(!m_boxText.isEmpty());
        QCOMPARE(m_boxText, locked + QStringLiteral("\r\nCannot read the document: Permission denied"));
        QCOMPARE(form.documents()->DocumentList().size(), 1);
        QVERIFY(form.documents()->ActiveDocument()->Path() != locked);
        QCOMPARE(form.windowTitle(), QStringLiteral("Untitled - Quillora"));
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        form.close();
    }

    // Save As with a name typed without an extension: the file gets the
    // chosen filter's extension and is written in that format.
    void saveAsFollowsTheChosenFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("text") << "Text Files" << "plain1" << "plain1.txt" << QByteArray("typed words");
        QTest::newRow("rtf") << "Rich Text Format" << "rich1" << "rich1.rtf" << QByteArray("{\\rtf1");
        QTest::newRow("etf") << "Enhanced Text Format" << "sealed1" << "sealed1.etf" << QByteArray("\x01" "BZh9");
        QTest::newRow("word") << "Microsoft Word" << "word1" << "word1.doc" << QByteArray("\xD0\xCF\x11\xE0");
    }
    void saveAsFollowsTheChosenFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, start);
        if (written.endsWith(QLatin1String(".doc")) && !haveLibreOffice())
            QSKIP("LibreOffice is not installed: no Word documents can be written");
        QTemporaryDir folder;
        TMainForm form;
        form.settings().DocumentFolder = folder.path();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TDockableForm *doc = form.documents()->ActiveDocument();
        doc->Editor->setFocus();
        QTest::keyClicks(doc->Editor, QStringLiteral("typed words"));

        answerNextFileDialog(filter, typed);
        command(form, "FileSaveAsCmd")->trigger();
        QCOMPARE(m_dialogFolder, QDir(folder.path()).absolutePath());
        // A Word document is written by LibreOffice while the window goes on.
        QTRY_COMPARE_WITH_TIMEOUT(form.windowTitle(), written + QStringLiteral(" - Quillora"), 120000);
        const QString file = QDir(folder.path()).filePath(written);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
        QVERIFY2(contents(file).startsWith(start), contents(file).left(40).constData());
        QCOMPARE(doc->Path(), file);
        QCOMPARE(form.windowTitle(), written + QStringLiteral(" - Quillora"));
        QVERIFY(!doc->isModified());
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        form.close();
    }

    // Save Selected and the Word export take the filter's extension too.
    void saveSelectedAndExportFollowTheFilter()
    {
        QTemporaryDir folder;
        TMainForm form;
        form.settings().DocumentFolder = folder.path();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TDockableForm *doc = form.documents()->ActiveDocument();
        doc->Editor->setFocus();
        QTest::keyClicks(doc->Editor, QStringLiteral("keep this part"));
        QTest::keyClick(doc->Editor, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(doc->Editor, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(doc->Editor, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(doc->Editor, Qt::Key_Left, Qt::ShiftModifier);

        answerNextFileDialog(QStringLiteral("Text Files"), QStringLiteral("piece"));
        command(form, "FileSaveSelected")->trigger();
        QCOMPARE(contents(QDir(folder.path()).filePath(QStringLiteral("piece.txt"))), QByteArray("part"));
        QCOMPARE(doc->Path(), QStringLiteral("Untitled"));

        if (haveLibreOffice()) {
            QMenu *exports = form.actions()->menu(QStringLiteral("ToolsExportMenu"));
            QVERIFY(exports);
            QAction *word = nullptr;
            for (QAction *a : exports->actions())
                if (a->text() == QLatin1String("Word 6.0/95..."))
                    word = a;
            QVERIFY(word);
            answerNextFileDialog(QString(), QStringLiteral("exported"));
            word->trigger();
            QCOMPARE(m_dialogTitle, QStringLiteral("Export Word 6.0/95 Document"));
            QTRY_VERIFY_WITH_TIMEOUT(
                contents(QDir(folder.path()).filePath(QStringLiteral("exported.doc"))).startsWith("\xD0\xCF\x11\xE0"), 120000);
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).filter(QStringLiteral(".rtf")), QStringList());
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        form.close();
    }

    // The dialogs start in the document folder when it is set, else in the
    // active document's folder, else in the folder used last, and never in
    // the folder the program was started from.
    void dialogsStartInTheRightFolder()
    {
        QTemporaryDir workingFolder, documents, elsewhere;
        const QString started = QDir::currentPath();
        QDir::setCurrent(workingFolder.path());
        auto back = qScopeGuard([started] { QDir::setCurrent(started); });
        QVERIFY(byteio::writeFileAtomically(QDir(elsewhere.path()).filePath(QStringLiteral("old.txt")), "old"));

        TMainForm form;
        form.settings().DocumentFolder.clear();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };

        // Nothing known yet: the home folder, not the working folder.
        answerNextFileDialog(QString(), QString());
        command(form, "FileOpenCmd")->trigger();
        QCOMPARE(m_dialogFolder, QDir::home().absolutePath());

        // A file chosen in the dialog: its folder is the last used.
        answerNextFileDialog(QString(), QDir(elsewhere.path()).filePath(QStringLiteral("old.txt")));
        command(form, "FileOpenCmd")->trigger();
        QCOMPARE(form.documents()->ActiveDocument()->ShortName(), QStringLiteral("old.txt"));
        // A document opened from outside the dialogs is active: its folder.
        QTemporaryDir other;
        const QString dropped = QDir(other.path()).filePath(QStringLiteral("dropped.txt"));
        QVERIFY(byteio::writeFileAtomically(dropped, "dropped"));
        form.openFromOutside(dropped);
        QCOMPARE(form.documents()->ActiveDocument()->Path(), dropped);
        answerNextFileDialog(QString(), QString());
        command(form, "FileOpenCmd")->trigger();
        QCOMPARE(m_dialogFolder, QDir(other.path()).absolutePath());
        // An untitled document is active: the folder used last.
        command(form, "FileNewCmd")->trigger();
        answerNextFileDialog(QString(), QString());
        command(form, "FileSaveAsCmd")->trigger();
        QCOMPARE(m_dialogFolder, QDir(elsewhere.path()).absolutePath());

        // The document folder wins over both.
        form.settings().DocumentFolder = documents.path();
        answerNextFileDialog(QString(), QString());
        command(form, "FileOpenCmd")->trigger();
        QCOMPARE(m_dialogFolder, QDir(documents.path()).absolutePath());
        form.close();
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
