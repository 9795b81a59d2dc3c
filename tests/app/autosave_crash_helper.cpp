// A copy of the program that makes autosave copies, says where, and then
// runs on until it is killed, for the crash-recovery tests.
#include "app/AutosaveControl.h"
#include "app/docking/DockableForm.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "editor/RichEditPro.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The folder that the named documents' paths point into.
    const QString folder = QString::fromLocal8Bit(argv[1]);
    TMainForm form;
    // Every question the autosave puts through `confirm` is answered no, so nothing waits for a
    // user.
    form.autosave()->confirm = [](const QString &) { return false; };
    form.show();
    TDocumentSet *docs = form.documents();
    docs->ActiveDocument()->Editor->setText(QStringLiteral("untouched"));
    // The first tab is left unmodified, next to the three modified ones.
    docs->ActiveDocument()->setModified(false);
    TDockableForm *letter = docs->NewTab(folder + QStringLiteral("/letter.rtf"));
    letter->Editor->setText(QStringLiteral("Dear Sir, the letter"));
    letter->setModified(true);
    TDockableForm *notes = docs->NewTab(QStringLiteral("Untitled"));
    notes->Editor->setText(QStringLiteral("loose notes"));
    notes->setModified(true);
    TDockableForm *secret = docs->NewTab(folder + QStringLiteral("/secret.etf"));
    secret->Editor->setText(QStringLiteral("Zebrafinch hides here"));
    secret->EtfMode = 3;
    // The last document carries EtfMode 3 and a passphrase, alongside a named and an untitled one.
    secret->setPassphrase("open sesame");
    secret->setModified(true);
    // This runs once the event loop has started. The folder is printed only when saveCopies
    // succeeds, and the program then keeps running until it is killed.
    QTimer::singleShot(0, [&form] {
        if (form.autosave()->saveCopies())
            QTextStream(stdout) << "saved " << form.autosave()->folder() << Qt::endl;
    });
    return app.exec();
}
