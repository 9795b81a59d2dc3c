/*
 * Asks for a new passphrase twice in a modal dialog and returns it as bytes. ask() runs the dialog
 * with exec() and reads passphrase() only after acceptance, otherwise returning an empty array.
 * accept() refuses an empty or mismatched pair with an error box and leaves the dialog open. Both
 * fields are cleared when the dialog is destroyed.
 */
#include "FrmPasswordSet.h"

#include "DialogParts.h"
#include "common/CodePage.h"
#include "common/Messages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPasswordSet::TfrmPasswordSet(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_edit1(dialogparts::passphraseField(this, "Edit1"))
    , m_edit2(dialogparts::passphraseField(this, "Edit2"))
{
    setObjectName(QStringLiteral("frmPasswordSet"));
    setWindowTitle(QStringLiteral("Passphrase"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter the passphrase twice:"), this));
    layout->addWidget(m_edit1);
    layout->addWidget(m_edit2);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmPasswordSet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

TfrmPasswordSet::~TfrmPasswordSet()
{
    m_edit1->clear();
    m_edit2->clear();
}

QByteArray TfrmPasswordSet::passphrase() const
{
    // Only the first field is converted, because accept() has already required the second to hold
    // the same text.
    return codepage::passphraseBytes(m_edit1->text());
}

void TfrmPasswordSet::accept()
{
    // An empty first field fails here with the mismatch message, even when both fields are empty.
    if (m_edit1->text().isEmpty() || m_edit1->text() != m_edit2->text()) {
        QMessageBox::critical(this, windowTitle(), msg::passphrasesDoNotMatch());
        return;
    }
    QDialog::accept();
}

void TfrmPasswordSet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    dialogparts::centre(this);
    m_edit1->setFocus();
}

QByteArray TfrmPasswordSet::ask(QWidget *parent)
{
    TfrmPasswordSet dialog(parent);
    // An empty result means cancel, since an accepted dialog always has a non-empty passphrase.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.passphrase();
}
