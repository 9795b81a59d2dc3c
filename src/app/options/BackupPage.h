#pragma once

#include "OptionsPage.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Backup and Autosave: the minutes between automatic saves, and the backup
// kind with its folder.
class TBackupPage : public TOptionsPage
{
    Q_OBJECT
public:
    explicit TBackupPage(TOptionsContext &context, QWidget *parent = nullptr);
    void fill() override;
    void apply() override;

private:
    void updateEnabling();

    QCheckBox *m_autosave;
    QSpinBox *m_minutes;
    QCheckBox *m_backup;
    QGroupBox *m_kinds;
    QButtonGroup *m_kind;
    QLineEdit *m_folder;
    QPushButton *m_browse;
};
