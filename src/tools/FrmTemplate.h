#pragma once

#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;

// Remove Template(s): the templates of the templates folder by name, sorted;
// the selected ones deleted after a question.
class TfrmTemplate : public QDialog
{
    Q_OBJECT
public:
    TfrmTemplate(const QString &folder, QWidget *parent = nullptr);

    // Yes to the removal question (the real message box unless replaced).
    std::function<bool(const QString &question)> confirm;
    // A template that could not be deleted.
    std::function<void(const QString &message)> report;

    void Remove();
    void SelectAll();

    QListWidget *list() const { return m_list; }
    QPushButton *removeButton() const { return m_btnRemove; }
    QPushButton *selectAllButton() const { return m_btnSelectAll; }
    QPushButton *cancelButton() const { return m_btnCancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_folder;
    QListWidget *m_list;
    QPushButton *m_btnRemove, *m_btnSelectAll, *m_btnCancel;
};
