/*
 * Builds the same passphrase prompt, with its masked field set up inline, and centres it on the
 * primary screen itself. ask() runs the dialog modally and returns the passphrase() bytes only on
 * acceptance, otherwise an empty array. accept() rejects an empty field with a warning and keeps
 * the dialog open. The field is cleared in the destructor, after ask() has read it.
 */
#include "PasswordInp.h"

#include "common/CodePage.h"
#include "common/Messages.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmPasswordInp::TfrmPasswordInp(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_edit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmPasswordInp"));
    setWindowTitle(QStringLiteral("Passphrase"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Enter the passphrase:"), this);
    label->setBuddy(m_edit);
    layout->addWidget(label);
    m_edit->setObjectName(QStringLiteral("edPassphrase"));
    // Password echo hides the text; the style sheet below then fixes which mask character is
    // shown.
    m_edit->setEchoMode(QLineEdit::Password);
    // Every character shows as "*", whatever the style's own mask is.
    m_edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    m_edit->setMinimumWidth(260);
    layout->addWidget(m_edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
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
    // The whole frame, not only the client area, is centred on the primary screen's available
    // geometry, which leaves out task bars. Doing this after QDialog::showEvent uses the frame
    // size once it is known. With no primary screen the dialog stays where Qt placed it.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    // Raising and activating bring the prompt to the front even while another window has focus.
    // Focus then goes to the field so typing starts at once.
    raise();
    activateWindow();
    m_edit->setFocus();
}

QByteArray TfrmPasswordInp::ask(QWidget *parent)
{
    TfrmPasswordInp dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.passphrase();
}
