/*
 * Fills a read-only two-column list with the given property and value rows. Below it are OK and a
 * More... button that hands the document path to the caller's callback. More is enabled only when
 * there is a file and a callback.
 */
#include "FrmProperties.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmProperties::TfrmProperties(const docprops::Rows &rows, const QString &path, bool hasFile,
                               std::function<void(const QString &)> moreFor, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(QStringLiteral("Document Properties"));
    setMinimumSize(192, 155);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const auto &[property, value] : rows)
        new QTreeWidgetItem(m_list, {property, value});
    m_list->resizeColumnToContents(0);
    m_list->header()->setStretchLastSection(true);

    auto *buttons = new QDialogButtonBox(this);
    m_more = buttons->addButton(QStringLiteral("More..."), QDialogButtonBox::ActionRole);
    m_more->setObjectName(QStringLiteral("btnMore"));
    // An empty std::function converts to false, so a missing callback keeps More disabled.
    m_more->setEnabled(hasFile && moreFor);
    m_more->setAutoDefault(false);
    QPushButton *ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmProperties::accept);
    // Path and callback are captured by value so they outlive the constructor's arguments. The
    // callback is tested again, so an empty one is never called.
    connect(m_more, &QPushButton::clicked, this, [path, moreFor] {
        if (moreFor)
            moreFor(path);
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    // The list takes the stretch in the layout, so extra height from this size goes to the rows.
    resize(420, 360);
}
