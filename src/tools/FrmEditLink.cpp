/*
 * Builds the modal link dialog from a TCatalogLink, and link() turns the controls back into one.
 * The File or Folder choice starts from whether the link's location is an existing directory. That
 * choice decides both what the "..." button browses for and whether the mask is used. updateState
 * keeps OK and the mask combo in step after every edit. The browse choosers are std::function
 * fields that the constructor sets to real file dialogs, and they may be replaced afterwards.
 */
#include "FrmEditLink.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmEditLink::TfrmEditLink(const TCatalogLink &link, bool adding, QWidget *parent)
    : QDialog(parent)
    , m_original(link)
{
    setObjectName(QStringLiteral("frmEditLink"));
    setWindowTitle(adding ? QStringLiteral("Add Link") : QStringLiteral("Edit Link"));
    setModal(true);

    m_name = new QLineEdit(link.name, this);
    m_name->setObjectName(QStringLiteral("edName"));
    m_location = new QLineEdit(link.src, this);
    m_location->setObjectName(QStringLiteral("edLocation"));
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setObjectName(QStringLiteral("btnBrowse"));
    // The width fits four dots plus a margin, so the button stays narrow beside the location box.
    m_browse->setFixedWidth(m_browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    m_browse->setAutoDefault(false);
    m_file = new QRadioButton(QStringLiteral("&File"), this);
    m_file->setObjectName(QStringLiteral("radFile"));
    m_folder = new QRadioButton(QStringLiteral("F&older"), this);
    m_folder->setObjectName(QStringLiteral("radFolder"));
    m_mask = new QComboBox(this);
    m_mask->setObjectName(QStringLiteral("cmbMask"));
    m_mask->setEditable(true);
    m_mask->addItems({QStringLiteral("*.*"), QStringLiteral("*.txt"), QStringLiteral("*.rtf"), QStringLiteral("*.doc"),
                      QStringLiteral("*.etf"), QStringLiteral("*.txt;*.rtf;*.doc;*.etf")});
    // A typed mask stays as typed: "*.txt;*.rtf" must not grow into the
    // longer entry of the list that starts the same way.
    m_mask->setCompleter(nullptr);
    // A link without a mask shows "*.*", which link() turns back into an empty mask.
    m_mask->setEditText(link.mask.isEmpty() ? QStringLiteral("*.*") : link.mask);
    m_action = new QComboBox(this);
    m_action->setObjectName(QStringLiteral("cmbAction"));
    m_action->addItems({QStringLiteral("Open with Quillora"), QStringLiteral("Execute according to associations")});
    // An action other than "open" or "execute" leaves no item selected (index -1), so link() can
    // hand that action back unchanged.
    m_action->setCurrentIndex(link.action == QLatin1String("open")      ? 0
                              : link.action == QLatin1String("execute") ? 1
                                                                        : -1);

    // A location that is not an existing directory starts as a file link, and this includes an
    // empty location.
    const QFileInfo where(link.src);
    (where.isDir() ? m_folder : m_file)->setChecked(true);

    auto *form = new QFormLayout;
    auto *nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    nameLabel->setBuddy(m_name);
    form->addRow(nameLabel, m_name);
    auto *locationRow = new QHBoxLayout;
    locationRow->addWidget(m_location, 1);
    locationRow->addWidget(m_browse);
    auto *locationLabel = new QLabel(QStringLiteral("&Location:"), this);
    locationLabel->setBuddy(m_location);
    form->addRow(locationLabel, locationRow);
    auto *kind = new QGroupBox(QStringLiteral("Link to"), this);
    auto *kindRow = new QHBoxLayout(kind);
    kindRow->addWidget(m_file);
    kindRow->addWidget(m_folder);
    kindRow->addStretch(1);
    form->addRow(kind);
    auto *maskLabel = new QLabel(QStringLiteral("File &mask:"), this);
    maskLabel->setBuddy(m_mask);
    form->addRow(maskLabel, m_mask);
    auto *actionLabel = new QLabel(QStringLiteral("Default &action:"), this);
    actionLabel->setBuddy(m_action);
    form->addRow(actionLabel, m_action);

    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    auto *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // With a fixed size, the dialog cannot be resized and keeps the size its layout asks for, with
    // the location box at least 300 pixels wide.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_location->setMinimumWidth(300);

    // Both choosers start at whatever the location box holds.
    chooseFile = [this](const QString &start) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Open"), start);
    };
    chooseFolder = [this](const QString &start) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Directories:"), start);
    };
    connect(m_browse, &QPushButton::clicked, this, &TfrmEditLink::browse);
    connect(m_name, &QLineEdit::textChanged, this, &TfrmEditLink::updateState);
    connect(m_location, &QLineEdit::textChanged, this, &TfrmEditLink::updateState);
    // Only the File button is connected because the two radio buttons share a group box, so
    // switching either one toggles File as well.
    connect(m_file, &QRadioButton::toggled, this, &TfrmEditLink::updateState);
    // This runs once so that OK and the mask match the starting values before any edit.
    updateState();
}

void TfrmEditLink::updateState()
{
    m_ok->setEnabled(!m_name->text().isEmpty() && !m_location->text().isEmpty());
    // The mask applies only to folder links, and link() drops it for file links anyway.
    m_mask->setEnabled(m_folder->isChecked());
}

void TfrmEditLink::browse()
{
    if (m_file->isChecked()) {
        const QString file = chooseFile ? chooseFile(m_location->text()) : QString();
        // An empty result, from Cancel or from no chooser being set, leaves both fields as they
        // were.
        if (file.isEmpty())
            return;
        m_location->setText(file);
        // The name is overwritten with the chosen file's name. For example, choosing
        // "C:/docs/notes.txt" names the link "notes.txt".
        m_name->setText(QFileInfo(file).fileName());
    } else {
        const QString folder = chooseFolder ? chooseFolder(m_location->text()) : QString();
        if (folder.isEmpty())
            return;
        m_location->setText(folder);
        m_name->setText(TCatalog::folderLinkName(folder));
    }
}

TCatalogLink TfrmEditLink::link() const
{
    TCatalogLink link;
    link.name = m_name->text();
    link.src = m_location->text();
    const QString mask = m_mask->currentText();
    // For example, a folder link with "*.txt" keeps that mask, while "*.*" or any file link stores
    // an empty mask.
    link.mask = m_file->isChecked() || mask == QLatin1String("*.*") ? QString() : mask;
    switch (m_action->currentIndex()) {
    case 0: link.action = QStringLiteral("open"); break;
    case 1: link.action = QStringLiteral("execute"); break;
    // m_original is read only here, for this fallback.
    default: link.action = m_original.action; break;
    }
    return link;
}
