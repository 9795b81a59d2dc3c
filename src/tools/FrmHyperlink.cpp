/*
 * Edits a hyperlink's display text and its location. The text field copies the location for as
 * long as m_typed is false. Only a real keystroke in the text field sets m_typed, through
 * textEdited. An empty text field at the moment the location changes clears m_typed, so the text
 * follows the location again. OK is enabled only while both fields hold text. The caller-supplied
 * browse function returns a local file, which hyperlinkfield::fileLocation turns into the
 * location.
 */
#include "FrmHyperlink.h"

#include "editor/HyperlinkField.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmHyperlink::TfrmHyperlink(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHyperlink"));
    setWindowTitle(QStringLiteral("Hyperlink Properties"));

    auto *textGroup = new QGroupBox(QStringLiteral("Link Text"), this);
    m_edText = new QLineEdit(textGroup);
    m_edText->setObjectName(QStringLiteral("edText"));
    auto *textLabel = new QLabel(QStringLiteral("Ent&er text to display for the link:"), textGroup);
    textLabel->setBuddy(m_edText);
    auto *textLayout = new QVBoxLayout(textGroup);
    textLayout->addWidget(textLabel);
    textLayout->addWidget(m_edText);

    auto *locationGroup = new QGroupBox(QStringLiteral("Link Location (URL)"), this);
    m_edLocation = new QLineEdit(locationGroup);
    m_edLocation->setObjectName(QStringLiteral("edLocation"));
    auto *locationLabel = new QLabel(QStringLiteral("Enter a &web page location, or select a local file:"), locationGroup);
    locationLabel->setBuddy(m_edLocation);
    m_btnBrowse = new QPushButton(QStringLiteral("..."), locationGroup);
    m_btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    // With auto-default off, Enter in a field still goes to OK, the default button, rather than to
    // "...".
    m_btnBrowse->setAutoDefault(false);
    // The button is as wide as four dots in its own font, plus 16 pixels of room.
    m_btnBrowse->setFixedWidth(m_btnBrowse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    auto *row = new QHBoxLayout;
    row->addWidget(m_edLocation);
    row->addWidget(m_btnBrowse);
    auto *locationLayout = new QVBoxLayout(locationGroup);
    locationLayout->addWidget(locationLabel);
    locationLayout->addLayout(row);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton()->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(textGroup);
    layout->addWidget(locationGroup);
    layout->addWidget(m_buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_edText->setMinimumWidth(320);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // textEdited fires only on user edits and not on setText, so the copy made in locationChanged
    // never marks the text as typed.
    connect(m_edText, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    connect(m_edText, &QLineEdit::textChanged, this, &TfrmHyperlink::updateOk);
    connect(m_edLocation, &QLineEdit::textChanged, this, &TfrmHyperlink::locationChanged);
    connect(m_btnBrowse, &QPushButton::clicked, this, [this] {
        const QString file = browse ? browse() : QString();
        if (!file.isEmpty())
            m_edLocation->setText(hyperlinkfield::fileLocation(file));
    });
    // Both fields start empty, so OK starts disabled.
    updateOk();
}

QPushButton *TfrmHyperlink::okButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

void TfrmHyperlink::setLinkText(const QString &text)
{
    m_edText->setText(text);
    // A caller-supplied text counts as the user's own. Location changes then leave it alone unless
    // it is emptied.
    m_typed = true;
}

QString TfrmHyperlink::linkText() const
{
    return m_edText->text();
}

QString TfrmHyperlink::location() const
{
    return m_edLocation->text();
}

void TfrmHyperlink::locationChanged(const QString &location)
{
    // Example: the text is cleared and "a.htm" is typed as the location. The empty text resets
    // m_typed, so each keystroke copies the growing location into the text until the user types in
    // the text field.
    if (m_edText->text().isEmpty())
        m_typed = false;
    if (!m_typed)
        m_edText->setText(location);
    updateOk();
}

void TfrmHyperlink::updateOk()
{
    okButton()->setEnabled(!m_edText->text().isEmpty() && !m_edLocation->text().isEmpty());
}
