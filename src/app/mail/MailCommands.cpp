/*
 * Binds the address book and the two send actions, and registers a drop source for contacts. The
 * address book is one non-modal TfrmBook held in a QPointer, which becomes null when the window
 * deletes itself on close. Sending goes to the desktop's mail program when the ExternalMailer
 * setting is on. Otherwise it opens TfrmMail modally, and each Send writes a temporary copy when
 * one is needed, hides the dialog behind a TfrmMailStatus and runs TSmtpSender. The sender fields
 * are written back into the settings when the dialog closes, and every error goes through the
 * replaceable report.
 */
#include "MailCommands.h"

#include "ContactListView.h"
#include "FrmBook.h"
#include "FrmMail.h"
#include "FrmMailStatus.h"
#include "app/DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "app/panels/ToolDrops.h"
#include "commands/ActionList.h"
#include "documents/DocumentIO.h"
#include "editor/RichEditPro.h"
#include "mail/ContactList.h"
#include "mail/ExternalMailer.h"
#include "mail/MailText.h"
#include "mail/SmtpSender.h"
#include "settings/DataFolders.h"
#include "settings/Settings.h"
#include "settings/SettingsLists.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>

TMailCommands::TMailCommands(QMainWindow *window, TActionList *actions, TDocumentSet *documents, TSettings &settings)
    : QObject(window)
    , m_window(window)
    , m_actions(actions)
    , m_documents(documents)
    , m_settings(settings)
{
    // The message box is parented to the active modal window, such as the mail dialog, so that it
    // shows above it; without one it falls back to the main window.
    report = [this](const QString &message) {
        QMessageBox::critical(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_window,
                              QStringLiteral("Quillora"), message);
    };
    actions->bind(QStringLiteral("ToolsBook"), [this] { AddressBook(); });
    actions->bind(QStringLiteral("ToolsSend"), [this] { SendAsAttachment(); });
    actions->bind(QStringLiteral("ToolsSendPlain"), [this] { SendAsPlainText(); });
    // Contacts dragged from the book onto a document go in as Insert puts them.
    TToolDrops::of(documents)->addSource({
        // A drop is accepted only while the address book is open and the data is a contact drag;
        // the drop then runs Insert, which goes through insertInto.
        [this](const QMimeData *data) { return m_book && TContactListView::isContactDrag(data); },
        [this](const QMimeData *) {
            if (m_book)
                m_book->Insert();
        },
    });
}

TfrmBook *TMailCommands::book() const
{
    return m_book;
}

QString TMailCommands::contactsFile() const
{
    return TContactList::fileIn(m_settings.ContactsFolder);
}

void TMailCommands::AddressBook()
{
    // A second call brings the existing book to the front instead of making another.
    if (m_book) {
        m_book->raise();
        m_book->activateWindow();
        return;
    }
    m_book = new TfrmBook(contactsFile(), m_window);
    // Deleted on close, so m_book becomes null; the next call then builds a new book, and the drop
    // source stops accepting contacts.
    m_book->setAttribute(Qt::WA_DeleteOnClose);
    m_book->setWindowFlag(Qt::WindowStaysOnTopHint);
    m_book->setModal(false);
    m_book->insertInto = [this](const QString &addresses) {
        TDockableForm *doc = m_documents->ActiveDocument();
        if (!doc)
            return;
        TRichEditPro *editor = doc->Editor;
        // The addresses replace the selection and the caret lands after them: with a selection
        // start of 10 and 20 characters of addresses, the caret ends at 30 with nothing selected.
        const int start = editor->selStart();
        editor->replaceSelection(addresses);
        editor->setSelection(start + int(addresses.size()), 0);
        doc->window()->activateWindow();
        editor->setFocus();
    };
    m_book->show();
}

QString TMailCommands::signature() const
{
    QString text;
    settingslists::signatureText(TSettingsStore(), m_settings.SignatureLocation, &text);
    return text;
}

bool TMailCommands::needsWriting(TDockableForm *doc) const
{
    // A document needs writing when it has never been saved or has changed since it was.
    return !doc->hasFile() || doc->isModified();
}

QString TMailCommands::attachmentFor(TDockableForm *doc) const
{
    // An unchanged saved document is sent as its own file.
    if (!needsWriting(doc))
        return doc->Path();
    // The run folder is preferred, with the private temporary folder as the fallback; the name
    // depends on whether the document has a passphrase.
    QString folder = datafolders::runFolder();
    if (folder.isEmpty())
        folder = datafolders::privateTempFolder();
    return folder + mailtext::temporaryName(!doc->passphrase().isEmpty());
}

bool TMailCommands::writeTemporary(TDockableForm *doc, const QString &path)
{
    // A document with a passphrase leaves the program sealed, as its own
    // file would; never as plain rich text.
    docio::WriteOptions options;
    options.encoding = m_settings.Encoding;
    options.etfMode = doc->EtfMode;
    options.passphrase = doc->passphrase();
    const DocumentFormat format = doc->passphrase().isEmpty() ? DocumentFormat::RTF : DocumentFormat::ETF;
    if (format == DocumentFormat::ETF)
        options.etfMode |= 2;
    QString error;
    if (!docio::write(*doc->Editor->document(), path, format, options, {}, &error)) {
        // Without a message from the writer, the report names the path and says that the document
        // cannot be saved.
        report(error.isEmpty() ? QStringLiteral("%1\r\nCannot save the document!").arg(path) : error);
        return false;
    }
    // What was mailed is not the saved file: the document stays modified.
    doc->setModified(true);
    return true;
}

void TMailCommands::SendAsAttachment()
{
    if (m_settings.ExternalMailer)
        external(true);
    else
        openDialog(true);
}

void TMailCommands::SendAsPlainText()
{
    if (m_settings.ExternalMailer)
        external(false);
    else
        openDialog(false);
}

void TMailCommands::external(bool attachment)
{
    TDockableForm *doc = m_documents->ActiveDocument();
    // Without a mail program of the desktop nothing happens.
    if (!doc || !externalmailer::available())
        return;
    externalmailer::Result result;
    if (attachment) {
        const QString file = attachmentFor(doc);
        // Only a document that needs writing is written first; a failed write has already been
        // reported, so nothing is composed.
        if (needsWriting(doc) && !writeTemporary(doc, file))
            return;
        // The mail program reads the file when its message goes, long after
        // xdg-email has returned: a written copy stays in this run's own
        // temporary folder, which goes when the program ends.
        result = externalmailer::compose(QString(), file);
    } else {
        // The body is the editor's text, with the signature when AddSignature is set.
        result = externalmailer::compose(
            mailtext::externalBody(doc->Editor->text(), m_settings.AddSignature, signature()), QString());
    }
    // Only TooLong and Failed are reported; any other result passes silently.
    if (result == externalmailer::Result::TooLong)
        report(QStringLiteral("The document is too long to be handed to the mail program as text. Send it as an "
                              "attachment instead."));
    else if (result == externalmailer::Result::Failed)
        report(QStringLiteral("The mail program (xdg-email) could not be started."));
}

void TMailCommands::openDialog(bool attachment)
{
    TDockableForm *doc = m_documents->ActiveDocument();
    if (!doc)
        return;
    // The dialog lives on the stack until run() returns, and the callbacks below capture it by
    // reference.
    TfrmMail dialog(attachment ? TfrmMail::Mode::Attachment : TfrmMail::Mode::PlainText, m_window);
    dialog.setSender(m_settings.MailName, m_settings.MailAddress, m_settings.MailHost);
    // The path is chosen once, when the dialog opens, and every Send reuses it.
    const QString file = attachment ? attachmentFor(doc) : QString();
    if (attachment)
        dialog.setMessageText(mailtext::attachmentMessage(file, m_settings.MailName, m_settings.MailAddress));
    else
        dialog.setMessageText(mailtext::plainMessage(doc->Editor->text(), m_settings.AddSignature, signature()));
    dialog.setAttachment(file);
    // This book opens modally over the mail dialog, separate from the main window's non-modal
    // book.
    dialog.pickAddresses = [this, &dialog] { return TfrmBook::pick(contactsFile(), &dialog); };
    dialog.help = [this] {
        if (QAction *help = m_actions->action(QStringLiteral("FileHelpCmd")))
            help->trigger();
    };
    // Held as a QPointer so that, if the document is closed while the dialog is open, Send does
    // nothing.
    const QPointer<TDockableForm> target = doc;
    connect(&dialog, &TfrmMail::sendRequested, this, [this, &dialog, target, file] {
        if (target)
            send(&dialog, target, file);
    });
    dialog.run();
    // These fields are saved whether or not anything was sent.
    m_settings.MailHost = dialog.server();
    m_settings.MailName = dialog.senderName();
    m_settings.MailAddress = dialog.senderAddress();
}

void TMailCommands::send(TfrmMail *dialog, TDockableForm *doc, const QString &attachment)
{
    TMailMessage message = dialog->message();
    // A temporary copy is written before each such Send and removed when that send's progress
    // window ends.
    const bool temporary = dialog->mode() == TfrmMail::Mode::Attachment && needsWriting(doc);
    if (dialog->mode() == TfrmMail::Mode::Attachment) {
        if (temporary && !writeTemporary(doc, attachment))
            return;
        message.attachmentPath = attachment;
    }
    // The progress window is parented to the dialog; hiding the dialog does not end run().
    auto *status = new TfrmMailStatus(dialog);
    dialog->hide();
    status->show();
    // The progress window closes: the temporary file goes, the dialog comes back.
    auto over = [dialog, status, temporary, attachment] {
        if (temporary)
            QFile::remove(attachment);
        status->hide();
        status->deleteLater();
        dialog->show();
        dialog->activateWindow();
    };
    // Close after a successful send accepts the progress window; a failure calls over directly
    // below.
    connect(status, &QDialog::accepted, dialog, over);
    status->setStep(0, QStringLiteral("Connecting %1...").arg(dialog->server()));

    TSmtpSender *sender = TSmtpSender::onThread(status);
    connect(sender, &TSmtpSender::step, status, &TfrmMailStatus::setStep);
    // On success, the window waits for the user's Close; on failure, the dialog comes back first,
    // so the error shows over it and the message can be corrected and sent again.
    connect(sender, &TSmtpSender::finished, status, [this, status, over](bool ok, const QString &error) {
        if (ok) {
            status->complete();
            return;
        }
        over();
        report(error);
    });
    sender->start(message, dialog->server());
}
