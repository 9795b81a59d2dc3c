/*
 * Edits the active document's encryption: Encrypt and Compress check boxes standing for bits 2 and
 * 1 of its EtfMode, a passphrase with confirmation, and a strength label. Without an active
 * document the group is disabled, fill shows mode 1 with an empty passphrase, and apply does
 * nothing. mayClose refuses while the two passphrase fields differ.
 */
#include "SecurityPage.h"

#include "app/docking/DockableForm.h"
#include "common/Wipe.h"
#include "formats/StrengthLabel.h"
#include "settings/OptionsTable.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

TSecurityPage::TSecurityPage(TOptionsContext &context, QWidget *parent)
    : TOptionsPage(options::Security, context, parent)
{
    auto *group = new QGroupBox(QStringLiteral("Security options (for *.etf files only)"), this);
    auto *v = new QVBoxLayout(group);
    m_encrypt = new QCheckBox(QStringLiteral("Encrypt doc&ument"), group);
    m_encrypt->setObjectName(QStringLiteral("chkEncryptDocument"));
    m_hide = new QCheckBox(QStringLiteral("Hi&de typing"), group);
    m_hide->setObjectName(QStringLiteral("chkHideTyping"));
    // Checked to match the Password echo mode set below.
    m_hide->setChecked(true);
    m_passLabel = new QLabel(QStringLiteral("Passphrase:"), group);
    m_pass = new QLineEdit(group);
    m_pass->setObjectName(QStringLiteral("edPassphrase"));
    m_confirmLabel = new QLabel(QStringLiteral("Passphrase confirmation:"), group);
    m_confirm = new QLineEdit(group);
    m_confirm->setObjectName(QStringLiteral("edPassphraseConfirmation"));
    for (QLineEdit *edit : {m_pass, m_confirm}) {
        edit->setEchoMode(QLineEdit::Password);
        // Nothing typed here goes to the input method's history or the clipboard.
        edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    }
    m_passLabel->setBuddy(m_pass);
    m_confirmLabel->setBuddy(m_confirm);
    m_strength = new TStrengthLabel(group);
    m_compress = new QCheckBox(QStringLiteral("Compress document &before encryption"), group);
    m_compress->setObjectName(QStringLiteral("chkCompressDocument"));
    v->addWidget(m_encrypt);
    v->addWidget(m_hide);
    v->addWidget(m_passLabel);
    v->addWidget(m_pass);
    v->addWidget(m_confirmLabel);
    v->addWidget(m_confirm);
    v->addWidget(m_strength);
    v->addWidget(m_compress);
    content()->addWidget(group);
    // clicked, not toggled, so setChecked in fill and apply does not fire this; they call
    // updateEnabling themselves.
    connect(m_encrypt, &QCheckBox::clicked, this, &TSecurityPage::updateEnabling);
    connect(m_hide, &QCheckBox::toggled, this, [this](bool hide) {
        for (QLineEdit *edit : {m_pass, m_confirm})
            edit->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal);
    });
    connect(m_pass, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_strength->showLength(int(text.toUtf8().size())); });
    if (!m_context.document)
        group->setEnabled(false);
}

void TSecurityPage::updateEnabling()
{
    const bool on = m_encrypt->isChecked();
    // Compress is left out and stays enabled whether or not Encrypt is checked.
    for (QWidget *w : std::initializer_list<QWidget *>{m_hide, m_passLabel, m_pass, m_confirmLabel, m_confirm, m_strength})
        w->setEnabled(on);
}

void TSecurityPage::fill()
{
    TDockableForm *doc = m_context.document;
    // Mode 1 with no document: Compress checked, Encrypt clear.
    const quint8 mode = doc ? doc->EtfMode : 1;
    // Bit 2 is Encrypt and bit 1 Compress; mode 3 checks both.
    m_encrypt->setChecked(mode & 2);
    m_compress->setChecked(mode & 1);
    const QString pass = doc ? QString::fromUtf8(doc->passphrase()) : QString();
    m_pass->setText(pass);
    m_confirm->setText(pass);
    updateEnabling();
    m_strength->showLength(int(pass.toUtf8().size()));
}

void TSecurityPage::apply()
{
    TDockableForm *doc = m_context.document;
    if (!doc)
        return;
    QByteArray pass = m_pass->text().toUtf8();
    // An empty passphrase clears Encrypt, so a mode with bit 2 is never stored without a
    // passphrase.
    if (pass.isEmpty()) {
        m_encrypt->setChecked(false);
        updateEnabling();
    }
    // Compress adds 1 and Encrypt 2; both checked gives 3.
    const quint8 mode = (m_compress->isChecked() ? 1 : 0) + (m_encrypt->isChecked() ? 2 : 0);
    // The document is marked modified only when its mode or passphrase actually changes.
    if (mode != doc->EtfMode) {
        doc->EtfMode = mode;
        doc->setModified(true);
    }
    if (pass != doc->passphrase()) {
        doc->setPassphrase(pass);
        doc->setModified(true);
    }
    // The local byte copy goes to wipe once compared and stored.
    wipe(pass);
}

bool TSecurityPage::mayClose()
{
    // An exact comparison; two empty fields match.
    if (m_pass->text() == m_confirm->text())
        return true;
    QMessageBox::warning(window(), QStringLiteral("Options"),
                         QStringLiteral("The passphrases you entered do not match. Please try again."));
    return false;
}
