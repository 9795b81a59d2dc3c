/*
 * Subclasses QTreeWidget for the address book: selected rows drag out as their addresses under the
 * book's own MIME type and as plain text. Enter, Escape and Delete become signals instead of the
 * tree's own handling, and every resize is announced so the owner can fit its columns.
 */
#include "ContactListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

TContactListView::TContactListView(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("ContactList"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("E-Mail Address"), QStringLiteral("Description")});
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setUniformRowHeights(true);
    // Clickable headers let the owner react to sectionClicked; the owner sets both column widths
    // itself.
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
}

bool TContactListView::isContactDrag(const QMimeData *data)
{
    // A null pointer reads as no contact drag.
    return data && data->hasFormat(QLatin1String(kMimeType));
}

QStringList TContactListView::mimeTypes() const
{
    return {QLatin1String(kMimeType), QStringLiteral("text/plain")};
}

QMimeData *TContactListView::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    QStringList addresses;
    for (QTreeWidgetItem *item : items)
        addresses << item->text(0);
    auto *data = new QMimeData;
    // Addresses are joined with ", " in UTF-8, so two rows give "a@x, b@y".
    const QByteArray text = addresses.join(QStringLiteral(", ")).toUtf8();
    data->setData(QLatin1String(kMimeType), text);
    // Elsewhere (another program) the addresses arrive as text.
    data->setData(QStringLiteral("text/plain"), text);
    return data;
}

void TContactListView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit insertKey();
        return;
    case Qt::Key_Escape:
        emit closeKey();
        return;
    case Qt::Key_Delete:
        emit removeKey();
        return;
    default:
        // Every other key keeps the tree's own handling.
        QTreeWidget::keyPressEvent(event);
    }
}

void TContactListView::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    // Sent after the base handler, so the viewport already has its new width.
    emit resized();
}
