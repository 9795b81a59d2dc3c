/*
 * Builds the Remove Template(s) dialog over the template names that templates::list finds in a
 * folder, and deletes the chosen ones. The Remove button, Enter and the Delete key on the list all
 * lead to Remove. Remove asks through confirm, deletes through templates::remove and closes the
 * dialog with accept only when every selected template is gone. confirm and report start as
 * message boxes and can be replaced before Remove runs.
 */
#include "FrmTemplate.h"

#include "common/Version.h"
#include "documents/Templates.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTemplate::TfrmTemplate(const QString &folder, QWidget *parent)
    : QDialog(parent)
    , m_folder(folder)
{
    setObjectName(QStringLiteral("frmTemplate"));
    setWindowTitle(QStringLiteral("Remove Template(s)"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstTemplates"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSortingEnabled(true);
    // The filter turns Delete on the list into Remove; see eventFilter.
    m_list->installEventFilter(this);
    m_list->addItems(templates::list(folder));
    // A current row from the start lets the keyboard work at once; an empty folder leaves no
    // current row.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_btnRemove = new QPushButton(QStringLiteral("&Remove"), this);
    // Enter runs Remove; the other buttons drop auto-default so that focus on them does not take
    // Enter over.
    m_btnRemove->setDefault(true);
    m_btnSelectAll = new QPushButton(QStringLiteral("&Select All"), this);
    m_btnSelectAll->setAutoDefault(false);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_btnCancel->setAutoDefault(false);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_btnRemove, m_btnSelectAll})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_btnCancel);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(340, 240);

    confirm = [this](const QString &question) {
        return QMessageBox::warning(this, QStringLiteral(QUILLORA_NAME), question, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };
    report = [this](const QString &message) {
        QMessageBox::critical(this, QStringLiteral(QUILLORA_NAME), message);
    };
    connect(m_btnRemove, &QPushButton::clicked, this, &TfrmTemplate::Remove);
    connect(m_btnSelectAll, &QPushButton::clicked, this, &TfrmTemplate::SelectAll);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmTemplate::Remove()
{
    // With no selection, nothing is asked and nothing is deleted.
    if (m_list->selectedItems().isEmpty())
        return;
    if (!confirm(QStringLiteral("Are you sure you want to remove selected template(s)?")))
        return;
    for (const QListWidgetItem *item : m_list->selectedItems()) {
        // The file name is taken before the removal, so the message can still name it.
        const QString file = templates::fileOf(m_folder, item->text());
        // The first failure ends the loop with the dialog still open; templates removed before it
        // stay removed.
        if (!templates::remove(m_folder, item->text())) {
            report(QStringLiteral("%1\r\nCannot delete the template!").arg(file));
            return;
        }
    }
    accept();
}

void TfrmTemplate::SelectAll()
{
    m_list->selectAll();
}

bool TfrmTemplate::eventFilter(QObject *watched, QEvent *event)
{
    // The key is consumed, so the list does not also handle it.
    if (watched == m_list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        Remove();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
