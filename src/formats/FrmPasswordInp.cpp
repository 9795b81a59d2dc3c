/*
 * Builds the modal prompt for an existing passphrase and hands back what was typed as bytes. ask()
 * creates the dialog on the stack, runs it with exec(), and reads passphrase() only when it was
 * accepted, so a cancel gives an empty array. accept() is overridden so that OK with an empty
 * field shows a warning and keeps the dialog open. The field is cleared in the destructor, after
 * ask() has already taken its bytes.
 */
#include "FrmPasswordInp.h"

#include "DialogParts.h"
#include "common/CodePage.h"
#include "common/Messages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPasswordInp::TfrmPasswordInp(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_edit(dialogparts::passphraseField(this, "edPassphrase"))
{
    setObjectName(QStringLiteral("frmPasswordInp"));
    setWindowTitle(QStringLiteral("Passphrase"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Enter the passphrase:"), this);
    label->setBuddy(m_edit);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    // OK, and Enter through the default button, both go through the overridden accept() below, so
    // the empty check cannot be bypassed.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmPasswordInp::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

TfrmPasswordInp::~TfrmPasswordInp()
{
    m_edit->clear();
}

QByteArray TfrmPasswordInp::passphrase() const
{
    return codepage::passphraseBytes(m_edit->text());
}

void TfrmPasswordInp::accept()
{
    if (m_edit->text().isEmpty()) {
        QMessageBox::warning(this, windowTitle(), msg::enterPassphraseToOpen());
        return;
    }
    QDialog::accept();
}

void TfrmPasswordInp::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    dialogparts::centre(this, true);
    // Raising and activating after centring bring the prompt to the front before focus moves into
    // the field.
    raise();
    activateWindow();
    m_edit->setFocus();
}

QByteArray TfrmPasswordInp::ask(QWidget *parent)
{
    TfrmPasswordInp dialog(parent);
    // Cancel or closing the window gives an empty array, which an accepted dialog never produces
    // because accept() refuses an empty field.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.passphrase();
}
