#pragma once

#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;

// Edit Bookmarks: the bookmarks by name, opened or deleted several at a
// time. A window of its own above the main window, destroyed when closed.
class TfrmBookmarks : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBookmarks(QWidget *parent = nullptr);

    // The names as the settings list them.
    std::function<QStringList()> names;
    // False when the bookmark's document could not be opened (after its message).
    std::function<bool(const QString &name)> openBookmark;
    std::function<void(const QString &name)> deleteBookmark;

    // Lists the names and selects the first.
    void fill();
    void Open();
    void Delete();
    void SelectAll();

    QListWidget *list() const { return m_list; }
    QPushButton *openButton() const { return m_btnOpen; }
    QPushButton *deleteButton() const { return m_btnDelete; }
    QPushButton *selectAllButton() const { return m_btnSelectAll; }
    QPushButton *closeButton() const { return m_btnClose; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList selectedNames() const;

    QListWidget *m_list;
    QPushButton *m_btnOpen, *m_btnDelete, *m_btnSelectAll, *m_btnClose;
};
