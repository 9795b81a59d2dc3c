#pragma once

#include "catalogs/Catalog.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The link dialog: "Add Link" for a new link, "Edit Link" for an existing
// one. OK only while both the name and the location are filled in.
class TfrmEditLink : public QDialog
{
    Q_OBJECT
public:
    TfrmEditLink(const TCatalogLink &link, bool adding, QWidget *parent = nullptr);

    // The link as the dialog leaves it: "*.*" or a file link stores no
    // mask; an action left unchosen keeps the one the link had.
    TCatalogLink link() const;

    // The "..." button's choosers, real dialogs unless a test puts its own.
    std::function<QString(const QString &start)> chooseFile;
    std::function<QString(const QString &start)> chooseFolder;

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *locationEdit() const { return m_location; }

private:
    void browse();
    void updateState();

    TCatalogLink m_original;
    QLineEdit *m_name;
    QLineEdit *m_location;
    QPushButton *m_browse;
    QRadioButton *m_file;
    QRadioButton *m_folder;
    QComboBox *m_mask;
    QComboBox *m_action;
    QPushButton *m_ok;
};
