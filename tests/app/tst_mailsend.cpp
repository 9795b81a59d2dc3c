// Sending the active document by mail as the user does it, against a real
// SMTP server on loopback (aiosmtpd, tests/mail/smtp_server.py): the Tools
// menu's commands, the mail dialog filled by typing, Send, the progress
// window to its end or the error, the dialog back again; and what arrived.
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "app/mail/ContactListView.h"
#include "app/mail/FrmBook.h"
#include "app/mail/FrmMail.h"
#include "app/mail/FrmMailStatus.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "mail/ContactList.h"
#include "mail/SmtpSender.h"

#include "TestFolders.h"
#include "UserActions.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Interpreter used to run the test SMTP server script.
const char *const kPython = "/usr/bin/python3";

// The server of one test, on a free port of 127.0.0.1.
class SmtpServer
{
public:
    // Starts the server script with the folder where it stores what arrives, plus any options; its
    // standard error goes to the test's own. The first line it prints is read as the port. If
    // nothing comes within 20 s, the port stays 0.
    explicit SmtpServer(const QStringList &options = {})
    {
        m_process.setProgram(QString::fromLatin1(kPython));
        m_process.setArguments(QStringList{QStringLiteral(QUILLORA_SOURCE_DIR "/tests/mail/smtp_server.py"), m_out.path()} +
                               options);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (m_process.waitForReadyRead(20000))
            m_port = m_process.readLine().trimmed().toInt();
    }
    ~SmtpServer()
    {
        // Closes the server's standard input and waits 5 s for it to end. If it is still running,
        // it is killed and given 2 s more.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    int port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // What arrived, in order: the parsed record and the raw message.
    QList<QJsonObject> received() const
    {
        QList<QJsonObject> all;
        for (const QString &name : QDir(m_out.path()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
            all << QJsonDocument::fromJson(fileBytes(m_out.filePath(name))).object();
        return all;
    }
    // Message `index` counts from 0 but is stored under a three-digit name that counts from 1, so
    // raw(0) reads "001.eml".
    QByteArray raw(int index) const { return fileBytes(m_out.filePath(QStringLiteral("%1.eml").arg(index + 1, 3, 10, QLatin1Char('0')))); }

private:
    QTemporaryDir m_out;
    QProcess m_process;
    int m_port = 0;
};

// What the user filled in and saw during one command.
struct Fill
{
    Fill(const QString &to, const QString &cc, const QString &bcc, const QString &subject)
        : to(to), cc(cc), bcc(bcc), subject(subject)
    {
    }
    QString to, cc, bcc, subject;
    std::function<void(TfrmMail *)> more; // anything else done in the dialog before Send
    // False closes the dialog after filling it in, without sending.
    bool send = true;
};
struct Seen
{
    QString caption, statusLine, message;   // of the dialog when it first showed
    QStringList messages;                   // message boxes, closed with OK
    QStringList log;                        // the progress window's log at its end
    // Progress bar value at the end; it stays -1 when no finished progress window was seen.
    int bar = -1;
    bool dialogBack = false;                // the dialog showed again after the send
    QString toAfter, subjectAfter;          // its fields then
};

QString memoText(TfrmMail *d) { return d->memo()->toPlainText(); }

// Clicks the toolbar button for `action`. If the action has no button, QVERIFY records the failure
// and returns before the click.
void clickAction(QToolBar *bar, QAction *action)
{
    QWidget *button = bar->widgetForAction(action);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void typeInto(QLineEdit *edit, const QString &text)
{
    // Ctrl+A and Delete empty the field first, so typing an empty string leaves the field empty.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

} // namespace

// The tests share one main window and its settings. Each test starts its own server and points
// MailHost at it.
class TstMailSend : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;

    TRichEditPro *editor() const { return m_form->documents()->ActiveDocument()->Editor; }

    // The command chosen from the Tools menu, the dialog filled by typing and
    // sent; the progress window closed at its end, message boxes answered,
    // and the dialog closed when it is back.
    Seen run(const QString &command, const Fill &fill)
    {
        Seen seen;
        // One timer firing every 10 ms handles whatever modal window is active. `state` goes from
        // 0 to 1 when the dialog is filled in and from 1 to 2 when it is closed; the wait at the
        // end is for 2.
        int state = 0; // 0 dialog not yet seen, 1 sent, 2 closed
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                seen.messages << box->text();
                // Clicking OK ends the box. In the error cases this lets the dialog come back.
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            } else if (auto *status = qobject_cast<TfrmMailStatus *>(modal)) {
                // The progress window is read only once its close button shows, when the send has
                // finished or failed. Earlier ticks leave it alone.
                if (status->closeButton()->isVisible()) {
                    seen.log = status->log()->toPlainText().split(u'\n');
                    seen.bar = status->bar()->value();
                    QTest::mouseClick(status->closeButton(), Qt::LeftButton);
                }
            } else if (auto *dialog = qobject_cast<TfrmMail *>(modal); dialog && dialog->isVisible()) {
                if (state == 0) {
                    state = 1;
                    seen.caption = dialog->windowTitle();
                    seen.statusLine = dialog->statusLine()->text();
                    seen.message = memoText(dialog);
                    // Focus must start in To. Otherwise a marker joins the messages, so any test
                    // that compares them fails.
                    if (dialog->focusWidget() != dialog->field("edTo"))
                        seen.messages << QStringLiteral("<focus not in To>");
                    typeInto(dialog->field("edTo"), fill.to);
                    typeInto(dialog->field("edCc"), fill.cc);
                    typeInto(dialog->field("edBcc"), fill.bcc);
                    typeInto(dialog->field("edSubject"), fill.subject);
                    if (fill.more)
                        fill.more(dialog);
                    if (fill.send) {
                        clickAction(dialog->toolBar(), dialog->command("tbiSend"));
                        // Returning here stops this same tick from treating the still-open dialog
                        // as its return after Send.
                        return;
                    }
                }
                // Reached on a later tick when the dialog shows again after the send. When send is
                // false it is reached in the same tick instead, which is why dialogBack is copied
                // from fill.send.
                if (state == 1) {
                    state = 2;
                    seen.dialogBack = fill.send;
                    seen.toAfter = dialog->field("edTo")->text();
                    seen.subjectAfter = dialog->field("edSubject")->text();
                    clickAction(dialog->toolBar(), dialog->command("tbiClose"));
                }
            }
        });
        poll.start();
        QMenu *tools = m_form->actions()->menu("ToolsMenu");
        // The entry is found by its menu text, ampersand included. If it cannot be clicked, a
        // marker message is recorded.
        if (!clickMenuItem(m_form->menuBar(), tools, menuEntry(tools, command)))
            seen.messages << QStringLiteral("<menu entry not chosen>");
        // Waits up to 60 s for the dialog to be closed; the timer keeps firing during the wait. A
        // timeout adds another marker.
        if (!QTest::qWaitFor([&] { return state == 2; }, 60000))
            seen.messages << QStringLiteral("<dialog not closed>");
        return seen;
    }

    void typeDocument(const QString &text)
    {
        // Each call opens a new untitled tab, and the text is typed into the active document's
        // editor.
        m_form->documents()->NewTab(TDockableForm::untitledName());
        TRichEditPro *e = editor();
        e->setFocus();
        typeText(e, text);
    }

    static QString attachmentPathOf(const Seen &seen)
    {
        // The status line reads " Attachment: " followed by the path. For a send with no
        // attachment, what remains is "None".
        return seen.statusLine.mid(QStringLiteral(" Attachment: ").size());
    }

private Q_SLOTS:
    void initTestCase()
    {
        useTemporaryUserFolders(m_dir);
        // Unset so that sends start without the generated certificate being trusted; startTls sets
        // it only around its trusted send.
        qunsetenv(TSmtpSender::kTestCaFileVariable);
        m_form = std::make_unique<TMainForm>();
        m_form->documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        m_form->settings().MailName = QStringLiteral("Sender Name");
        m_form->settings().MailAddress = QStringLiteral("Sender.Name@Example.org");
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    // The window is destroyed here, while the application still exists.
    void cleanupTestCase() { m_form.reset(); }

    void commandsEnabled()
    {
        // Each of the three mail commands is enabled on the window as shown in initTestCase.
        for (const char *name : {"ToolsSend", "ToolsSendPlain", "ToolsBook"})
            QVERIFY2(m_form->actions()->action(name)->isEnabled(), name);
    }

    // An untitled document travels as "Document.rtf", written for the send
    // and gone once the progress window closes; the greeting names the
    // lower-cased local part of the sender's address.
    void untitledAsAttachment()
    {
        SmtpServer server;
        QVERIFY(server.port() > 0);
        m_form->settings().MailHost = server.address();
        typeDocument("Hello from an untitled letter");
        const Seen seen = run("S&end as Attachment...", {"to@example.org", "", "", "The letter"});
        QCOMPARE(seen.messages, QStringList());
        QCOMPARE(seen.caption, QStringLiteral("Send as Attachment"));
        const QString temporary = attachmentPathOf(seen);
        QCOMPARE(QFileInfo(temporary).fileName(), QStringLiteral("Document.rtf"));
        QCOMPARE(seen.message, QStringLiteral("The letter is in the attached file: Document.rtf\n\n"
                                              "          Sender Name (Sender.Name@Example.org)"));
        QCOMPARE(seen.log, (QStringList{"Connecting " + server.address() + "...", "Sending mail...",
                                        "Disconnecting...", "Completed"}));
        QCOMPARE(seen.bar, 100);
        QVERIFY(seen.dialogBack);
        QVERIFY(!QFileInfo::exists(temporary));
        // Sending does not save the document: it is still modified afterwards.
        QVERIFY(m_form->documents()->ActiveDocument()->isModified());

        const QList<QJsonObject> got = server.received();
        QCOMPARE(got.size(), 1);
        const QJsonObject m = got.first();
        QCOMPARE(m["helo"].toString(), QStringLiteral("sender.name"));
        QCOMPARE(m["greeting"].toString(), QStringLiteral("EHLO"));
        QCOMPARE(m["from"].toString(), QStringLiteral("Sender.Name@Example.org"));
        QCOMPARE(m["to"].toArray().toVariantList(), QVariantList{"to@example.org"});
        QCOMPARE(m["headers"]["From"].toString(), QStringLiteral("Sender Name <Sender.Name@Example.org>"));
        QCOMPARE(m["headers"]["Subject"].toString(), QStringLiteral("The letter"));
        QCOMPARE(m["headers"]["Mime-Version"].toString(), QStringLiteral("1.0"));
        QCOMPARE(m["body"].toString(), QStringLiteral("The letter is in the attached file: Document.rtf\r\n\r\n"
                                                      "          Sender Name (Sender.Name@Example.org)\r\n"));
        const QJsonArray attachments = m["attachments"].toArray();
        QCOMPARE(attachments.size(), 1);
        QCOMPARE(attachments[0]["name"].toString(), QStringLiteral("Document.rtf"));
        QCOMPARE(attachments[0]["type"].toString(), QStringLiteral("application/octet-stream"));
        // The attachment arrives base64-encoded in the record. Decoded, it must be the RTF written
        // for the send.
        const QByteArray rtf = QByteArray::fromBase64(attachments[0]["data"].toString().toLatin1());
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(rtf.contains("Hello from an untitled letter"));
    }

    // A saved text file without changes goes as its own file, byte for byte.
    void savedTextFileAsItself()
    {
        SmtpServer server;
        m_form->settings().MailHost = server.address();
        const QString path = m_dir.filePath("notes.txt");
        // Includes a Latin-1 byte (0xEF) and CRLF line ends, both of which must arrive unchanged.
        const QByteArray bytes = "First line\r\nna\xefve in Latin-1\r\n\tlast\r\n";
        writeFile(path, bytes);
        QVERIFY(m_form->files()->OpenDocument(path, DocumentFormat::TXT));
        QVERIFY(!m_form->documents()->ActiveDocument()->isModified());
        const Seen seen = run("S&end as Attachment...", {"to@example.org", "", "", "Notes"});
        QCOMPARE(seen.messages, QStringList());
        // An unchanged saved file is attached from its own path, not from a copy, and it still
        // exists after the send.
        QCOMPARE(attachmentPathOf(seen), path);
        const QList<QJsonObject> got = server.received();
        QCOMPARE(got.size(), 1);
        const QJsonArray attachments = got.first()["attachments"].toArray();
        QCOMPARE(attachments[0]["name"].toString(), QStringLiteral("notes.txt"));
        QCOMPARE(QByteArray::fromBase64(attachments[0]["data"].toString().toLatin1()), bytes);
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(!m_form->documents()->ActiveDocument()->isModified());
    }

    // A server that refuses EHLO is greeted with HELO and the same name.
    void heloWhenEhloIsRefused()
    {
        SmtpServer server({"--no-ehlo"});
        m_form->settings().MailHost = server.address();
        typeDocument("Old server");
        const Seen seen = run("Send as &Plain Text...", {"to@example.org", "", "", "Old"});
        QVERIFY2(seen.messages.isEmpty(), qPrintable(seen.messages.join(u'|')));
        const QList<QJsonObject> got = server.received();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.first()["greeting"].toString(), QStringLiteral("HELO"));
        QCOMPARE(got.first()["helo"].toString(), QStringLiteral("sender.name"));
    }

    // Cc and Bcc reach their people; Bcc stands in no header.
    void ccAndBcc()
    {
        SmtpServer server;
        m_form->settings().MailHost = server.address();
        typeDocument("For three");
        const Seen seen = run("Send as &Plain Text...",
                              {"ann@example.org, Bob <bob@example.org>", "Carl <carl@example.org>",
                               "hidden@example.org", "Three"});
        QCOMPARE(seen.messages, QStringList());
        QCOMPARE(seen.caption, QStringLiteral("Send as Plain Text"));
        QCOMPARE(seen.statusLine, QStringLiteral(" Attachment: None"));
        const QList<QJsonObject> got = server.received();
        QCOMPARE(got.size(), 1);
        // The envelope lists the To, Cc and Bcc addresses in that order, as bare addresses without
        // display names.
        QCOMPARE(got.first()["to"].toArray().toVariantList(),
                 (QVariantList{"ann@example.org", "bob@example.org", "carl@example.org", "hidden@example.org"}));
        const QJsonObject headers = got.first()["headers"].toObject();
        QCOMPARE(headers["To"].toString(), QStringLiteral("ann@example.org, Bob <bob@example.org>"));
        QCOMPARE(headers["Cc"].toString(), QStringLiteral("Carl <carl@example.org>"));
        QVERIFY(!headers.contains("Bcc"));
        // The hidden recipient is checked for in the raw message as well, not only in the parsed
        // headers.
        QVERIFY(!server.raw(0).contains("hidden"));
        QVERIFY(got.first()["attachments"].toArray().isEmpty());
    }

    // Subject, name and text beyond ASCII arrive as they were typed.
    void nonAsciiArrivesIntact()
    {
        SmtpServer server;
        m_form->settings().MailHost = server.address();
        typeDocument(QString::fromUtf8("Zoë says привет ✓"));
        const QString subject = QString::fromUtf8("Grüße – a subject long enough to need more than one encoded "
                                                  "word: ünïcödé ✓ 漢字");
        Fill fill{"to@example.org", "", "", subject};
        // The sender's display name is on the dialog's second page; the first page is shown again
        // before Send.
        fill.more = [](TfrmMail *d) {
            d->pages()->setCurrentIndex(1);
            typeInto(d->field("edName"), QString::fromUtf8("Jürgen Groß"));
            d->pages()->setCurrentIndex(0);
        };
        const Seen seen = run("Send as &Plain Text...", fill);
        QCOMPARE(seen.messages, QStringList());
        QCOMPARE(seen.message, QString::fromUtf8("Zoë says привет ✓\n"));
        const QList<QJsonObject> got = server.received();
        QCOMPARE(got.size(), 1);
        const QJsonObject m = got.first();
        QCOMPARE(m["headers"]["Subject"].toString(), subject);
        QCOMPARE(m["headers"]["From"].toString(), QString::fromUtf8("Jürgen Groß <Sender.Name@Example.org>"));
        QCOMPARE(m["body"].toString(), QString::fromUtf8("Zoë says привет ✓\r\n"));
        QCOMPARE(m["bodyCharset"].toString(), QStringLiteral("utf-8"));
        QCOMPARE(m["bodyEncoding"].toString(), QStringLiteral("quoted-printable"));
        // No raw 8-bit byte in the message.
        for (char c : server.raw(0))
            QVERIFY(uchar(c) < 0x80);
        // Puts the sender name back to the value from initTestCase for the tests that follow.
        m_form->settings().MailName = QStringLiteral("Sender Name");
    }

    // Errors come back with the server's reply or the reason, and the dialog
    // shows again with what was typed.
    void errorsBringTheDialogBack_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("refused recipient") << "nobody@example.org"
                                           << "550 5.1.1 <nobody@example.org>: Recipient address rejected" << true;
        QTest::newRow("unreachable server") << "to@example.org" << "127.0.0.1" << false;
        QTest::newRow("no recipient") << "" << "Incomplete Header" << true;
    }
    void errorsBringTheDialogBack()
    {
        QFETCH(QString, to);
        QFETCH(QString, expected);
        QFETCH(bool, reachable);
        SmtpServer server({"--refuse", "nobody@example.org"});
        if (reachable) {
            m_form->settings().MailHost = server.address();
        } else {
            // A port that was free a moment ago: nothing answers there.
            QTcpServer closed;
            // Listening without a port picks a free one. Closing it straight away leaves a port
            // where nothing answers.
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            m_form->settings().MailHost = QStringLiteral("127.0.0.1:%1").arg(port);
        }
        typeDocument("Not to arrive");
        // Sent as an attachment so that the removal of the temporary file can be checked after the
        // failure.
        const Seen seen = run("S&end as Attachment...", {to, "", "", "Kept subject"});
        QCOMPARE(seen.messages.size(), 1);
        // The expected text only has to be contained in the message: the server's reply for the
        // refused address, the host of the failed connection, or "Incomplete Header" for an empty
        // To.
        QVERIFY2(seen.messages.first().contains(expected), qPrintable(seen.messages.first()));
        QVERIFY(seen.dialogBack);
        // The fields keep what was typed, including an empty To.
        QCOMPARE(seen.toAfter, to);
        QCOMPARE(seen.subjectAfter, QStringLiteral("Kept subject"));
        // The temporary attachment is removed even after a failed send, and the server records
        // nothing.
        QVERIFY(!QFileInfo::exists(attachmentPathOf(seen)));
        QCOMPARE(server.received().size(), 0);
    }

    // A server that offers STARTTLS gets it: with a certificate the sender
    // trusts, the message travels encrypted; with one it does not, nothing
    // is sent in the clear.
    void startTls()
    {
        const QString cert = m_dir.filePath("cert.pem"), key = m_dir.filePath("key.pem");
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                                  "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", key, "-out", cert});
        QVERIFY(openssl.waitForFinished(60000));
        QCOMPARE(openssl.exitCode(), 0);
        SmtpServer server({"--cert", cert, "--key", key});
        m_form->settings().MailHost = server.address();

        typeDocument("Untrusted");
        Seen seen = run("Send as &Plain Text...", {"to@example.org", "", "", "Untrusted"});
        QCOMPARE(seen.messages.size(), 1);
        // Without the certificate trusted, the send fails with a message that mentions the
        // certificate, and nothing reaches the server.
        QVERIFY2(seen.messages.first().contains("certificate", Qt::CaseInsensitive), qPrintable(seen.messages.first()));
        QCOMPARE(server.received().size(), 0);

        // Trusts the generated certificate for this one send. It is unset right after, so later
        // tests are not affected.
        qputenv(TSmtpSender::kTestCaFileVariable, QFile::encodeName(cert));
        typeDocument("Sealed in transit");
        seen = run("Send as &Plain Text...", {"to@example.org", "", "", "Encrypted"});
        qunsetenv(TSmtpSender::kTestCaFileVariable);
        QCOMPARE(seen.messages, QStringList());
        const QList<QJsonObject> got = server.received();
        QCOMPARE(got.size(), 1);
        // The record shows that the message came over TLS, with the same greeting name as in the
        // plain sessions.
        QVERIFY(got.first()["tls"].toBool());
        QCOMPARE(got.first()["helo"].toString(), QStringLiteral("sender.name"));
    }

    // The "..." beside Cc opens the address book over the dialog; its
    // Insert puts the chosen addresses into that field.
    void addressBookFromTheDialog()
    {
        const QString contacts = TContactList::fileIn(m_form->settings().ContactsFolder);
        QDir().mkpath(QFileInfo(contacts).absolutePath());
        // Three contacts; the expected Cc below shows the book lists them in this order, so items
        // 0 and 2 are ann and carl.
        writeFile(contacts, "<contact address=\"ann@example.org\" description=\"\" />\r\n"
                            "<contact address=\"bob@example.org\" description=\"\" />\r\n"
                            "<contact address=\"carl@example.org\" description=\"\" />\r\n");
        QString cc, to;
        Fill fill{"first@example.org", "", "", "Book"};
        fill.send = false;
        fill.more = [&](TfrmMail *d) {
            auto *button = d->findChild<QToolButton *>("btnCc");
            QVERIFY(button);
            QCOMPARE(button->toolTip(), QStringLiteral("Address book"));
            // The script is set up before the button is clicked, so it is in place when the book
            // opens as a modal window.
            ModalScript book({[](QWidget *modal) {
                auto *b = qobject_cast<TfrmBook *>(modal);
                QVERIFY(b);
                QTreeWidget *list = b->list();
                // A click on the first entry and a Ctrl+click on the third select ann and carl.
                // Return then inserts them into Cc, joined with ", ".
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  list->visualItemRect(list->topLevelItem(2)).center());
                QTest::keyClick(list, Qt::Key_Return);
            }});
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(book.finish());
            cc = d->field("edCc")->text();
            // Closed without a choice, the field keeps what it had.
            ModalScript none({[](QWidget *modal) {
                auto *b = qobject_cast<TfrmBook *>(modal);
                QVERIFY(b);
                QTest::keyClick(b->list(), Qt::Key_Escape);
            }});
            QTest::mouseClick(d->findChild<QToolButton *>("btnTo"), Qt::LeftButton);
            QVERIFY(none.finish());
            to = d->field("edTo")->text();
        };
        const Seen seen = run("S&end as Attachment...", fill);
        QCOMPARE(seen.messages, QStringList());
        QCOMPARE(cc, QStringLiteral("ann@example.org, carl@example.org"));
        // To still holds what was typed, because the book was closed with Escape without a choice.
        QCOMPARE(to, QStringLiteral("first@example.org"));
    }
};

QTEST_MAIN(TstMailSend)
#include "tst_mailsend.moc"
