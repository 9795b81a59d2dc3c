// Pictures of the mail dialog filled in and of the progress window after a
// send to a real SMTP server on loopback, for docs/screenshots. Run under an
// X server (xvfb-run) with the folder to write to as the argument.
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "app/mail/FrmMail.h"
#include "app/mail/FrmMailStatus.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"

#include "ScreenShots.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>

namespace {

// Folder the pictures go to: argv[1] when given, otherwise the current folder.
QString g_out;

void shoot(QWidget *w, const QString &name)
{
    shootWindow(w, g_out, name);
}

} // namespace

int main(int argc, char **argv)
{
    // Declared before the application and the form, so it is destroyed after them and the user
    // folders stay valid for the whole run.
    QTemporaryDir dir;
    useTemporaryUserFolders(dir);
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    QTemporaryDir received;
    QProcess server;
    // The loopback SMTP server runs as a python3 script and stores what it receives in `received`.
    // The first line it prints is its port.
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(QUILLORA_SOURCE_DIR "/tests/mail/smtp_server.py"), received.path()});
    // No output within 20 s means no server, and the program exits with 1 before taking any
    // picture.
    if (!server.waitForReadyRead(20000))
        return 1;
    const int port = server.readLine().trimmed().toInt();

    TMainForm form;
    // Every save question is answered No without a dialog.
    form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
    form.settings().MailName = QStringLiteral("Ann Example");
    form.settings().MailAddress = QStringLiteral("ann@example.org");
    form.settings().MailHost = QStringLiteral("127.0.0.1:%1").arg(port);
    if (!showForShots(form, QSize(900, 560)))
        return 1;
    TRichEditPro *e = form.documents()->ActiveDocument()->Editor;
    e->setFocus();
    typeText(e, QStringLiteral("Minutes of the meeting"));

    // Set only once the progress window has been shot; it alone decides the exit code.
    bool sent = false;
    ModalScript script({
        [&](QWidget *modal) {
            // Each step acts only on the window type it expects and returns quietly for any other
            // modal.
            auto *dialog = qobject_cast<TfrmMail *>(modal);
            if (!dialog)
                return;
            dialog->move(120, 80);
            auto type = [](QLineEdit *edit, const QString &text) {
                edit->setFocus();
                QTest::keyClicks(edit, text);
            };
            type(dialog->field(QStringLiteral("edTo")), QStringLiteral("bob@example.org, carl@example.org"));
            type(dialog->field(QStringLiteral("edCc")), QStringLiteral("dora@example.org"));
            type(dialog->field(QStringLiteral("edSubject")), QStringLiteral("Minutes of Monday's meeting"));
            shoot(dialog, QStringLiteral("mail-dialog"));
            // Send is clicked through its tool bar button, as a user would. The next step expects
            // the status window that follows.
            QTest::mouseClick(dialog->toolBar()->widgetForAction(dialog->command(QStringLiteral("tbiSend"))),
                              Qt::LeftButton);
        },
        [&](QWidget *modal) {
            auto *status = qobject_cast<TfrmMailStatus *>(modal);
            if (!status)
                return;
            // The close button showing marks the end of the send. After 20 s without it the step
            // returns, leaving `sent` false.
            if (!QTest::qWaitFor([status] { return status->closeButton()->isVisible(); }, 20000))
                return;
            status->move(200, 160);
            shoot(status, QStringLiteral("mail-progress"));
            sent = true;
            QTest::mouseClick(status->closeButton(), Qt::LeftButton);
        },
        [&](QWidget *modal) {
            // The mail dialog again after the status window, closed with its own Close command.
            if (auto *dialog = qobject_cast<TfrmMail *>(modal))
                QTest::mouseClick(dialog->toolBar()->widgetForAction(dialog->command(QStringLiteral("tbiClose"))),
                                  Qt::LeftButton);
        },
    });
    // ToolsSend opens the mail dialog that the first step handles; script.finish() follows the
    // whole chain.
    form.actions()->action(QStringLiteral("ToolsSend"))->trigger();
    script.finish();
    // Closing the server's input lets it end, with up to 5 s to exit; its status does not affect
    // the result.
    server.closeWriteChannel();
    server.waitForFinished(5000);
    return sent ? 0 : 1;
}
