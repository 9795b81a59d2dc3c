/*
 * A dialog that seals or unseals a whole file. It has source and destination fields with browse
 * buttons, a toolbar with Encrypt, Decrypt and Close, and a progress bar. Both cipher actions go
 * through run, which disables the dialog and asks for a passphrase through the askNewPassphrase or
 * askPassphrase hook. It then passes the two paths to sealedfile with a callback that moves the
 * bar, hands the outcome to the report hook, and closes. The dialog deletes itself when closed, so
 * one run ends its life.
 */
#include "FrmCrypt.h"

#include "DialogParts.h"
#include "FrmPasswordInp.h"
#include "FrmPasswordSet.h"
#include "SealedFile.h"
#include "common/Version.h"
#include "common/Wipe.h"

#include <QApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmCrypt::TfrmCrypt(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint)
    , m_input(new QLineEdit(this))
    , m_output(new QLineEdit(this))
    , m_progress(new QProgressBar(this))
    , m_tools(new QToolBar(this))
{
    setObjectName(QStringLiteral("frmCrypt"));
    setWindowTitle(QStringLiteral("Encrypt/Decrypt File"));
    // Every path through run ends in close(), so any pointer held to the dialog dangles after a
    // run.
    setAttribute(Qt::WA_DeleteOnClose);
    // Default hooks. Anything assigned to askNewPassphrase, askPassphrase or report before a run
    // is used instead.
    askNewPassphrase = [this] { return TfrmPasswordSet::ask(this); };
    askPassphrase = [this] { return TfrmPasswordInp::ask(this); };
    report = [this](const QString &message, QMessageBox::Icon kind) {
        QMessageBox box(kind, windowTitle(), message, QMessageBox::Ok, this);
        box.exec();
    };

    m_input->setObjectName(QStringLiteral("edInputFile"));
    m_input->setToolTip(QStringLiteral("Source file"));
    m_output->setObjectName(QStringLiteral("edOutputFile"));
    m_output->setToolTip(QStringLiteral("Destination file"));
    // Source fields open a file-open dialog and destination fields a save dialog, both starting
    // from the field's text. Cancelling leaves the field unchanged.
    auto withBrowse = [this](QLineEdit *edit, bool source) {
        auto *row = new QWidget(this);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(edit, 1);
        auto *browse = new QToolButton(row);
        browse->setText(QStringLiteral("..."));
        connect(browse, &QToolButton::clicked, this, [this, edit, source] {
            const QString file = source ? QFileDialog::getOpenFileName(this, QStringLiteral("Source"), edit->text())
                                        : QFileDialog::getSaveFileName(this, QStringLiteral("Destination"), edit->text());
            if (!file.isEmpty())
                edit->setText(file);
        });
        h->addWidget(browse);
        return row;
    };
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Input:"), withBrowse(m_input, true));
    form->addRow(QStringLiteral("&Output:"), withBrowse(m_output, false));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_tools->addAction(QIcon::fromTheme(QStringLiteral("document-encrypt")), QStringLiteral("Encrypt"), this, &TfrmCrypt::encrypt)
        ->setToolTip(QStringLiteral("Encrypt source file"));
    m_tools->addAction(QIcon::fromTheme(QStringLiteral("document-decrypt")), QStringLiteral("Decrypt"), this, &TfrmCrypt::decrypt)
        ->setToolTip(QStringLiteral("Decrypt source file"));
    m_tools->addAction(QIcon::fromTheme(QStringLiteral("window-close")), QStringLiteral("Close"), this, &QWidget::close)
        ->setToolTip(QStringLiteral("Close this window"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tools);
    layout->addLayout(form);
    layout->addWidget(m_progress);
    setMinimumWidth(460);
}

void TfrmCrypt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring runs after the base show, so the frame geometry it measures is the one on screen.
    dialogparts::centre(this);
    m_input->setFocus();
}

void TfrmCrypt::encrypt()
{
    run(true);
}

void TfrmCrypt::decrypt()
{
    run(false);
}

void TfrmCrypt::run(bool encrypting)
{
    // Nothing can be started twice while a run is on.
    setEnabled(false);
    // Encrypting asks for a new passphrase, and decrypting asks for the existing one.
    QByteArray pass = encrypting ? askNewPassphrase() : askPassphrase();
    // An empty answer, such as a cancel, closes the dialog without any message.
    if (pass.isEmpty()) {
        close();
        return;
    }
    // Events other than user input are processed, so the bar repaints during a long run while
    // clicks and keys wait until it ends.
    const auto progress = [this](int percent) {
        m_progress->setValue(percent);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const sealedfile::Result r = encrypting
                                     ? sealedfile::encryptFile(m_input->text(), m_output->text(), pass, progress)
                                     : sealedfile::decryptFile(m_input->text(), m_output->text(), pass, progress);
    // The passphrase is wiped before any message is shown.
    wipe(pass);
    // An output that cannot be written is an error; a missing input or a
    // wrong passphrase only a warning.
    report(r.message, r.ok()                                        ? QMessageBox::Information
                      : r.status == sealedfile::Result::CannotSave ? QMessageBox::Critical
                                                                    : QMessageBox::Warning);
    // The dialog closes after every outcome, success or failure.
    close();
}
