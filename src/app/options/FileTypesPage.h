#pragma once

#include "OptionsPage.h"
#include "settings/FileAssociations.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class TIconsPage;

// File Types: the extensions Quillora opens on the desktop, and "Open with
// Quillora" for every file. Applied with the Icons page's choice through the
// file associations, against what was associated when the dialog opened.
class TFileTypesPage : public TOptionsPage
{
    Q_OBJECT
public:
    TFileTypesPage(TOptionsContext &context, TIconsPage *icons, QWidget *parent = nullptr);
    void fill() override;
    void apply() override;

private:
    TAssociationChoice wanted() const;

    TIconsPage *m_icons;
    QListWidget *m_list;
    QComboBox *m_new;
    QPushButton *m_add, *m_remove;
    QCheckBox *m_notepad, *m_contextMenu;
    TAssociationChoice m_before;
};
