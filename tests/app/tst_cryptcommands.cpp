/*
 * Tests the encryption features in four parts: the Encrypt1 and Decrypt1 actions working on an
 * editor selection, the two-field passphrase dialog, the strength label, and the TfrmCrypt file
 * tool. Each test swaps the passphrase questions for lambdas that return fixed bytes, so no input
 * dialog ever blocks. An empty QByteArray from a question stands for the user cancelling it. Text
 * results are checked by round trip and repeatability, and file results by byte equality with the
 * original.
 */
#include "app/CryptCommands.h"
#include "app/docking/DockableForm.h"
#include "app/DocumentSet.h"
#include "app/docking/PageControl.h"
#include "commands/ActionList.h"
#include "common/ByteIO.h"
#include "editor/RichEditPro.h"
#include "formats/FrmCrypt.h"
#include "formats/FrmPasswordSet.h"
#include "formats/StrengthLabel.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestCryptCommands : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Builds the smallest window that the commands need: a page control, a document set on it, and
    // an action list. The two actions are then looked up by name in the list handed to
    // TCryptCommands.
    void selectionRoundTrip()
    {
        QMainWindow window;
        auto *pages = new TPageControl(&window);
        window.setCentralWidget(pages);
        TDocumentSet set(pages);
        TActionList actions(&window);
        TCryptCommands crypt(&window, &actions, &set);
        // Both questions give the same bytes, so encryption and decryption agree without showing
        // any dialog.
        crypt.askNewPassphrase = [] { return QByteArray("Correct Horse"); };
        crypt.askPassphrase = [] { return QByteArray("Correct Horse"); };
        TDockableForm *doc = set.NewTab("Untitled");
        TRichEditPro *e = doc->Editor;
        const QString secret = QStringLiteral("Meet at 9 — café,\nbring the map");
        e->setText(secret);
        // characterCount includes the document's final paragraph separator, so subtracting one
        // selects exactly the text; "ab" has a count of 3 and a selection length of 2.
        e->setSelection(0, int(e->document()->characterCount()) - 1);
        actions.action("Encrypt1")->trigger();
        const QString first = e->selText();
        QVERIFY(!first.contains("Meet"));
        // The whole result stays in the Base64 alphabet, with no spaces or line breaks inside it.
        QVERIFY(QRegularExpression("^[A-Za-z0-9+/=]+$").match(first).hasMatch());
        actions.action("Decrypt1")->trigger();
        // Decrypted line breaks come back as CRLF, so the expected text converts each \n to \r\n.
        QCOMPARE(e->text(), QString(secret).replace("\n", "\r\n"));
        // The same text and passphrase give the same Base64 again.
        e->setSelection(0, int(e->document()->characterCount()) - 1);
        actions.action("Encrypt1")->trigger();
        QCOMPARE(e->selText(), first);

        // Broken over lines and indented, it still decrypts.
        QString broken;
        // Cuts the Base64 into pieces of ten characters, each indented by four spaces on its own
        // line; 25 characters become lines of 10, 10 and 5.
        for (int i = 0; i < first.size(); i += 10)
            broken += QStringLiteral("    ") + first.mid(i, 10) + QStringLiteral("\n");
        e->setText(broken);
        e->setSelection(0, int(e->document()->characterCount()) - 1);
        actions.action("Decrypt1")->trigger();
        QCOMPARE(e->text(), QString(secret).replace("\n", "\r\n"));

        // A cancelled question changes nothing; a wrong passphrase gives garbage.
        crypt.askPassphrase = [] { return QByteArray(); };
        // The question now returns an empty array, which counts as cancelled, so the selected
        // Base64 must stay unchanged.
        e->setText(first);
        e->setSelection(0, int(first.size()));
        actions.action("Decrypt1")->trigger();
        QCOMPARE(e->text(), first);
        // Differs from the right passphrase only in case; decryption still runs, and the check is
        // only that the plaintext does not come back.
        crypt.askPassphrase = [] { return QByteArray("correct horse"); };
        actions.action("Decrypt1")->trigger();
        QVERIFY(!e->text().contains("Meet at"));
    }

    // The dialog's accept refuses entries that differ or are empty, shows a message box and stays
    // open; only matching non-empty entries close it.
    void settingDialogWantsTheSameTwice()
    {
        TfrmPasswordSet dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Passphrase"));
        QCOMPARE(dialog.edit1()->echoMode(), QLineEdit::Password);
        dialog.show();
        QString shown;
        // Must be armed before each accept, because the message box runs a modal loop. The
        // zero-delay timer fires inside that loop, records the text and closes the box.
        auto answer = [&shown] {
            QTimer::singleShot(0, [&shown] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    shown = box->text();
                    box->accept();
                }
            });
        };
        dialog.edit1()->setText("one");
        dialog.edit2()->setText("two");
        answer();
        dialog.accept();
        QCOMPARE(shown, QStringLiteral("The passphrases you entered do not match. Please try again."));
        QVERIFY(dialog.isVisible());
        shown.clear();
        dialog.edit1()->clear();
        dialog.edit2()->clear();
        answer();
        dialog.accept(); // both empty is no passphrase either
        // Checks only that some message appeared; its wording is covered by the mismatch case
        // above.
        QVERIFY(!shown.isEmpty());
        dialog.edit1()->setText("same words");
        dialog.edit2()->setText("same words");
        // No answer is armed here, because matching entries raise no box.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.passphrase(), QByteArray("same words"));
    }

    // Tests the boundaries of the length bands: 7 and 8 fall on either side of one band, and 40
    // and 41 on either side of another. The text before any call reports 0 characters.
    void strengthLabel()
    {
        TStrengthLabel label;
        QCOMPARE(label.text(), QStringLiteral("Encryption Strength: bad passphrase - 0 character(s)"));
        label.showLength(7);
        QCOMPARE(label.text(), QStringLiteral("Encryption Strength: breakable by companies"));
        QCOMPARE(label.textColor(), QColor(128, 0, 0));
        label.showLength(8);
        QCOMPARE(label.text(), QStringLiteral("Encryption Strength: breakable by large companies"));
        QCOMPARE(label.textColor(), label.palette().color(QPalette::Highlight));
        label.showLength(40);
        QCOMPARE(label.text(), QStringLiteral("Encryption Strength: not breakable in 50 years"));
        label.showLength(41);
        QCOMPARE(label.text(), QStringLiteral("Encryption Strength: probably not breakable?"));
    }

    void fileToolRestoresAPicture()
    {
        // A gradient gives the PNG varied bytes; the mask keeps the blue channel within 0..255,
        // since x*y reaches 63*47.
        QImage picture(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 0xFF));
        const QString source = m_dir.filePath("photo.png");
        QVERIFY(picture.save(source));
        QByteArray original;
        QVERIFY(byteio::readFile(source, original));

        QStringList reports;
        // Makes a fresh tool that has fixed answers and collects its reports. The tool deletes
        // itself after a run, and the returned QPointer then reads null.
        auto tool = [&reports](const QByteArray &pass) {
            auto *t = new TfrmCrypt;
            t->askNewPassphrase = [pass] { return pass; };
            t->askPassphrase = [pass] { return pass; };
            t->report = [&reports](const QString &m, QMessageBox::Icon) { reports << m; };
            t->show();
            return QPointer<TfrmCrypt>(t);
        };
        QPointer<TfrmCrypt> t = tool("pass phrase");
        t->edInputFile()->setText(source);
        t->edOutputFile()->setText(m_dir.filePath("photo.sealed"));
        t->encrypt();
        // QTRY_VERIFY runs the event loop until the tool has gone, or until its default timeout
        // ends.
        QTRY_VERIFY(!t); // closes after the run
        // The success report has three CRLF-separated lines: the input path, the output path and
        // the status.
        QCOMPARE(reports.last(), source + "\r\n" + m_dir.filePath("photo.sealed") + "\r\nFile has been converted successfully!");
        QByteArray sealed;
        QVERIFY(byteio::readFile(m_dir.filePath("photo.sealed"), sealed));
        // A 32-byte sample of the plain file must not appear anywhere in the sealed file.
        QVERIFY(!sealed.contains(original.mid(100, 32)));

        t = tool("wrong phrase");
        t->edInputFile()->setText(m_dir.filePath("photo.sealed"));
        t->edOutputFile()->setText(m_dir.filePath("back.png"));
        t->decrypt();
        QTRY_VERIFY(!t);
        QCOMPARE(reports.last(), QStringLiteral("Invalid passphrase! Access denied!"));
        // A wrong passphrase is reported, and no output file is created.
        QVERIFY(!QFileInfo::exists(m_dir.filePath("back.png")));

        t = tool("pass phrase");
        t->edInputFile()->setText(m_dir.filePath("photo.sealed"));
        t->edOutputFile()->setText(m_dir.filePath("back.png"));
        t->decrypt();
        QTRY_VERIFY(!t);
        QByteArray back;
        QVERIFY(byteio::readFile(m_dir.filePath("back.png"), back));
        // Decrypting with the right passphrase gives back the original PNG byte for byte.
        QCOMPARE(back, original);
    }
};

// QTEST_MAIN creates a QApplication, which the widgets in every test need.
QTEST_MAIN(TestCryptCommands)
#include "tst_cryptcommands.moc"
