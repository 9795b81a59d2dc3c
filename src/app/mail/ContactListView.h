#pragma once

#include <QTreeWidget>

// The address book's list: two columns, several rows selectable, and rows
// dragged out as the addresses they hold, so that a document they are let
// go on can take them (the book's Insert does the inserting).
class TContactListView : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr const char *kMimeType = "application/x-quillora-contacts";

    explicit TContactListView(QWidget *parent = nullptr);

    static bool isContactDrag(const QMimeData *data);

signals:
    // Enter, Escape and Delete in the list.
    void insertKey();
    void closeKey();
    void removeKey();
    void resized();

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
