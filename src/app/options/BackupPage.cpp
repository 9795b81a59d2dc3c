/*
 * Edits the autosave interval and the backup kind with its folder on one options page. fill copies
 * the settings into the controls and apply writes them back; in between, updateEnabling keeps the
 * kinds and the folder usable only while they matter. Settings.Backup holds 0 for no backup, or 1
 * to 4 for the kind, which is the radio button's id plus one.
 */
#include "BackupPage.h"

#include "settings/OptionsTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TBackupPage::TBackupPage(TOptionsContext &context, QWidget *parent)
    : TOptionsPage(options::BackupAutosave, context, parent)
    , m_autosave(new QCheckBox(QStringLiteral("Automatically &save every"), this))
    , m_minutes(new QSpinBox(this))
    , m_backup(new QCheckBox(QStringLiteral("&Backup files before saving changes"), this))
    , m_kinds(new QGroupBox(QStringLiteral("Backup FILE.EXT as"), this))
    , m_kind(new QButtonGroup(this))
    , m_folder(new QLineEdit(m_kinds))
    , m_browse(new QPushButton(QStringLiteral("..."), m_kinds))
{
    m_autosave->setObjectName(QStringLiteral("chkAutoSave"));
    m_minutes->setObjectName(QStringLiteral("edAutoSaveInterval"));
    // Zero is allowed here; the change handler below unchecks the autosave box for it.
    m_minutes->setRange(0, 1000);
    m_backup->setObjectName(QStringLiteral("chkBackup"));
    m_folder->setObjectName(QStringLiteral("edBackupFolder"));
    m_browse->setObjectName(QStringLiteral("edBackupFolderBrowse"));
    // Wide enough for four dots plus a margin, the same width the table-built browse buttons get.
    m_browse->setFixedWidth(m_browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);

    auto *row = new QHBoxLayout;
    row->addWidget(m_autosave);
    row->addWidget(m_minutes);
    row->addWidget(new QLabel(QStringLiteral("minutes"), this));
    row->addStretch(1);
    content()->addLayout(row);
    content()->addWidget(m_backup);

    auto *grid = new QGridLayout(m_kinds);
    const char *const kChoices[4] = {"\"&FILE.BAK\"", "\"F&ILE.BAK.EXT\"", "\"FI&LE.EXT.BAK\"", "\"FIL&E.EXT\""};
    for (int i = 0; i < 4; ++i) {
        const QString text = QString::fromLatin1(kChoices[i]);
        auto *radio = new QRadioButton(text, m_kinds);
        radio->setObjectName(QStringLiteral("radBackup%1").arg(i));
        m_kind->addButton(radio, i);
        grid->addWidget(radio, i, 0);
    }
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("in folder:"), m_kinds));
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browse);
    // The folder row sits in the fourth row beside the last choice, and only that choice enables
    // it.
    grid->addLayout(folderRow, 3, 1);
    grid->setColumnStretch(1, 1);
    content()->addWidget(m_kinds);

    // Any positive count checks the box and 0 unchecks it; unchecking the box by hand keeps the
    // number, but apply then stores 0.
    connect(m_minutes, &QSpinBox::valueChanged, this, [this](int n) { m_autosave->setChecked(n > 0); });
    connect(m_backup, &QCheckBox::toggled, this, &TBackupPage::updateEnabling);
    connect(m_kind, &QButtonGroup::idToggled, this, &TBackupPage::updateEnabling);
    connect(m_browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(window(), QStringLiteral("Select the folder for saving backups:"),
                                                                 m_folder->text());
        if (!chosen.isEmpty())
            m_folder->setText(chosen);
    });
}

void TBackupPage::updateEnabling()
{
    const bool on = m_backup->isChecked();
    m_kinds->setEnabled(on);
    const bool folder = on && m_kind->checkedId() == 3;
    m_folder->setEnabled(folder);
    m_browse->setEnabled(folder);
}

void TBackupPage::fill()
{
    const TSettings &s = m_context.settings;
    m_minutes->setValue(s.AutoSaveInterval);
    m_autosave->setChecked(s.AutoSaveInterval > 0);
    m_backup->setChecked(s.Backup != 0);
    // Out-of-range values fall back to the first kind. Backup 3 selects radio 2, while 0 (no
    // backup) or 7 select radio 0, so checking the box later applies kind 1.
    const int kind = s.Backup >= 1 && s.Backup <= 4 ? s.Backup - 1 : 0;
    m_kind->button(kind)->setChecked(true);
    m_folder->setText(s.BackupFolder);
    // Called last because the setChecked calls above may not reach it: toggled fires only when the
    // state actually changes.
    updateEnabling();
}

void TBackupPage::apply()
{
    TSettings &s = m_context.settings;
    s.AutoSaveInterval = m_autosave->isChecked() ? m_minutes->value() : 0;
    // With no radio checked, checkedId is -1 and the max turns it into kind 1; radio 2 is stored
    // as 3.
    s.Backup = m_backup->isChecked() ? std::max(0, m_kind->checkedId()) + 1 : 0;
    s.BackupFolder = m_folder->text();
}
