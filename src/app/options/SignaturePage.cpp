/*
 * Builds the signature page: three radio buttons choose no signature, the text kept in the store,
 * or a file; a phrase list and a text editor hold the text; a check box says whether mail gets it.
 * fill() loads the stored text and SignatureLocation into the controls with m_filling set, which
 * keeps the toggle and click handlers from acting on their own. apply() writes the text back with
 * CR LF line ends and turns the radio choice into a location: empty, the registry marker, or
 * m_fileName.
 */
#include "SignaturePage.h"

#include "settings/OptionsTable.h"
#include "settings/SettingsLists.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Closing phrases listed beside the editor; a double click on one puts it into the editor.
const char *const kPhrases[] = {"Best wishes", "Good Bye", "See you later", "Regards", "Until next time", "Remember me",
                                "Thanks", "Sincerely", "Good luck", "With Love", "Bye"};
// Location value meaning the text lives in the store; any other non-empty location is taken as a
// file path.
const QString kRegistry = QStringLiteral("[Registry]");
} // namespace

TSignaturePage::TSignaturePage(TOptionsContext &context, QWidget *parent)
    : TOptionsPage(options::Signature, context, parent)
{
    // Default chooser, a public member so it can be replaced; start is the previous file name,
    // empty when none was read or chosen.
    chooseFile = [this](const QString &start) {
        return QFileDialog::getOpenFileName(window(), QStringLiteral("Signature file"), start,
                                            QStringLiteral("Text Files (*.txt);;All Files (*)"));
    };
    auto *group = new QGroupBox(QStringLiteral("Signature"), this);
    auto *choices = new QHBoxLayout(group);
    m_none = new QRadioButton(QStringLiteral("&No signature"), group);
    m_text = new QRadioButton(QStringLiteral("&Text"), group);
    m_file = new QRadioButton(QStringLiteral("&File..."), group);
    m_none->setObjectName(QStringLiteral("radNoSignature"));
    m_text->setObjectName(QStringLiteral("radTextSignature"));
    m_file->setObjectName(QStringLiteral("radFileSignature"));
    choices->addWidget(m_none);
    choices->addWidget(m_text);
    choices->addWidget(m_file);
    content()->addWidget(group);

    auto *row = new QHBoxLayout;
    m_phrases = new QListWidget(this);
    m_phrases->setObjectName(QStringLiteral("lstPhrases"));
    for (const char *phrase : kPhrases)
        m_phrases->addItem(QLatin1String(phrase));
    m_phrases->setMaximumWidth(130);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("edSignature"));
    row->addWidget(m_phrases);
    row->addWidget(m_edit, 1);
    content()->addLayout(row, 1);
    m_add = new QCheckBox(QStringLiteral("&Add signature to e-mail messages"), this);
    m_add->setObjectName(QStringLiteral("chkAddSignature"));
    content()->addWidget(m_add);

    // A double click replaces the whole text rather than inserting: "Regards" gives a line break
    // followed by "Regards,".
    connect(m_phrases, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { m_edit->setPlainText(QStringLiteral("\n") + item->text() + u','); });
    // Only a choice made by the user unchecks Add signature; during fill() the stored AddSignature
    // is left as it is.
    connect(m_none, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_filling)
            m_add->setChecked(false);
        updateEnabling();
    });
    connect(m_text, &QRadioButton::toggled, this, &TSignaturePage::updateEnabling);
    // Reacts to clicked, not toggled, so clicking File again while it is selected asks again;
    // cancelling moves the choice to Text and keeps the old m_fileName.
    connect(m_file, &QRadioButton::clicked, this, [this] {
        if (m_filling)
            return;
        const QString start = m_fileName;
        const QString chosen = chooseFile(start);
        if (chosen.isEmpty())
            m_text->setChecked(true);
        else
            m_fileName = chosen;
    });
}

// With No signature or File selected the text stays but cannot be edited.
void TSignaturePage::updateEnabling()
{
    const bool text = m_text->isChecked();
    m_edit->setEnabled(text);
    m_phrases->setEnabled(text);
}

void TSignaturePage::fill()
{
    m_filling = true;
    const TSettings &s = m_context.settings;
    // The store keeps CR LF line ends and the editor works with LF, so "a\r\nb" shows as two
    // lines; apply() converts back.
    m_edit->setPlainText(settingslists::readSignature(m_context.store).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const QString location = s.SignatureLocation;
    if (location.isEmpty()) {
        m_none->setChecked(true);
    } else if (location == kRegistry) {
        m_text->setChecked(true);
    } else {
        m_fileName = location;
        m_file->setChecked(true);
    }
    m_add->setChecked(s.AddSignature);
    // Called here because setChecked on a button that is already checked emits no toggled signal.
    updateEnabling();
    m_filling = false;
}

void TSignaturePage::apply()
{
    TSettings &s = m_context.settings;
    // Lines are kept with CR LF, as the signature text is stored.
    QString text = m_edit->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    settingslists::writeSignature(m_context.store, text);
    // No signature stores an empty location, Text the marker, File the name last read or chosen.
    s.SignatureLocation = m_none->isChecked() ? QString() : m_text->isChecked() ? kRegistry : m_fileName;
    s.AddSignature = m_add->isChecked();
}
