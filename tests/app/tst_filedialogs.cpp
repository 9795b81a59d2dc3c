#include "app/FileType.h"
#include "formats/PasswordInp.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

class TestFileDialogs : public QObject
{
    Q_OBJECT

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
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
