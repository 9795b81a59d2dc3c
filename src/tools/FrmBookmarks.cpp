/*
 * Shows bookmark names in a list where several can be selected, beside Open, Delete, Select All
 * and Close buttons, and leaves the real work to three callbacks the owner sets. names fills the
 * list in fill(), and openBookmark and deleteBookmark act on each selected name. Open walks the
 * selection in list order and stops at the first name that fails, or at once when no handler is
 * set. Delete, whether from the button or the Delete key on the list, removes the selected rows,
 * calling deleteBookmark for each row when it is set, and then puts the first row current.
 */
#include "FrmBookmarks.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The same text serves as tooltip and status tip, so hovering and the status bar show one hint.
QPushButton *button(const QString &caption, const QString &hint, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    return b;
}

} // namespace

TfrmBookmarks::TfrmBookmarks(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBookmarks"));
    setWindowTitle(QStringLiteral("Edit Bookmarks"));
    // The dialog deletes itself when it closes, so an owner must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstBookmarks"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets eventFilter take the Delete key before the list handles it.
    m_list->installEventFilter(this);
    m_btnOpen = button(QStringLiteral("&Open"), QStringLiteral("Open selected bookmarks"), this);
    m_btnOpen->setDefault(true);
    m_btnDelete = button(QStringLiteral("&Delete"), QStringLiteral("Delete selected bookmarks"), this);
    m_btnSelectAll = button(QStringLiteral("&Select All"), QStringLiteral("Select all bookmarks"), this);
    m_btnClose = button(QStringLiteral("Close"), QStringLiteral("Close this window"), this);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_btnOpen, m_btnDelete, m_btnSelectAll})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_btnClose);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(360, 260);

    connect(m_btnOpen, &QPushButton::clicked, this, &TfrmBookmarks::Open);
    connect(m_btnDelete, &QPushButton::clicked, this, &TfrmBookmarks::Delete);
    connect(m_btnSelectAll, &QPushButton::clicked, this, &TfrmBookmarks::SelectAll);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TfrmBookmarks::Open);
}

void TfrmBookmarks::fill()
{
    m_list->clear();
    // With no names callback the list stays empty and no row is made current.
    if (names)
        m_list->addItems(names());
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

QStringList TfrmBookmarks::selectedNames() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            out << m_list->item(i)->text();
    return out;
}

void TfrmBookmarks::Open()
{
    // One that cannot be opened ends the run: its message said why.
    for (const QString &name : selectedNames())
        if (!openBookmark || !openBookmark(name))
            return;
}

void TfrmBookmarks::Delete()
{
    // Walks backwards so that deleting an item does not shift the rows still to visit. For
    // example, with rows 0 to 3 and rows 1 and 3 selected, row 3 goes first and row 1 is still at
    // its place.
    for (int i = m_list->count() - 1; i >= 0; --i) {
        QListWidgetItem *item = m_list->item(i);
        if (!item->isSelected())
            continue;
        if (deleteBookmark)
            deleteBookmark(item->text());
        delete item;
    }
    m_list->clearSelection();
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void TfrmBookmarks::SelectAll()
{
    m_list->selectAll();
}

bool TfrmBookmarks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        Delete();
        // Returning true keeps the key from reaching the list.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
