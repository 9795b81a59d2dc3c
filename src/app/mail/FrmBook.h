#pragma once

#include "mail/ContactList.h"

#include <QDialog>

#include <functional>

class QAction;
class QLineEdit;
class QToolBar;
class QTreeWidgetItem;
class QWidget;
class TContactListView;

// The address book window. From the main window it is non-modal and stays
// on top, and Insert hands the selected addresses to `insertInto` and
// closes; from the mail dialog it is modal and Insert closes it with the
// addresses as its result. Every close writes the whole contacts file.
class TfrmBook : public QDialog
{
    Q_OBJECT
public:
    TfrmBook(const QString &contactsFile, QWidget *parent = nullptr);

    // Modal over `parent`: the addresses Insert chose, empty otherwise.
    static QString pick(const QString &contactsFile, QWidget *parent);

    // Set for the non-modal window: where Insert puts the addresses.
    std::function<void(const QString &addresses)> insertInto;
    // The program's error report; replaceable for tests.
    std::function<void(const QString &message)> report;

    QString resultText() const { return m_result; }
    TContactListView *list() const { return m_list; }
    QLineEdit *edAddress() const { return m_address; }
    QLineEdit *edDescription() const { return m_description; }
    QAction *command(const QString &name) const;
    QToolBar *toolBar() const { return m_toolBar; }
    QList<TContact> contacts() const;

    void Insert();
    void Add();
    void Remove();
    void SetEditing(bool on);
    void Import();
    void ImportFile(const QString &path);
    void SortBy(int column);

protected:
    void done(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    void load();
    bool save();
    void append(const TContact &contact);
    QTreeWidgetItem *editedItem() const;
    void fillFields();
    void fitColumns();

    QString m_file;
    TContactList m_store;
    QString m_result;
    bool m_saved = false;
    bool m_filling = false;
    TContactListView *m_list;
    QToolBar *m_toolBar;
    QWidget *m_fields;
    QLineEdit *m_address;
    QLineEdit *m_description;
};
