/*
 * Offers the names of the available syntax highlighter definitions, with a "(None)" row first, and
 * a check box for tying the choice to the current file's extension. The caller reads the result
 * through chosen and associate after the dialog closes.
 */
#include "FrmHighlighters.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kNone = QStringLiteral("(None)");
}

TfrmHighlighters::TfrmHighlighters(const QStringList &definitions, const QString &current, const QString &extension,
                                   QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_list(new QListWidget(this))
    , m_associate(new QCheckBox(QStringLiteral("Associate with current file extension"), this))
{
    setObjectName(QStringLiteral("frmHighlighters"));
    setWindowTitle(QStringLiteral("Select Highlighter"));
    auto *label = new QLabel(QStringLiteral("Av&ailable syntax highlighters:"), this);
    label->setBuddy(m_list);
    m_list->addItem(kNone);
    m_list->addItems(definitions);
    // With no extension there is nothing to associate with, so the box is disabled. A disabled box
    // then makes associate return false even if it is checked.
    if (extension.isEmpty())
        m_associate->setEnabled(false);
    else
        m_associate->setText(m_associate->text() + QStringLiteral(" (*.%1)").arg(extension));
    const QString wanted = current.isEmpty() ? kNone : current;
    // Names are compared without regard to case. If several rows match, the last one becomes
    // current; if none match, no row is current and chosen returns empty.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->text().compare(wanted, Qt::CaseInsensitive) == 0)
            m_list->setCurrentRow(i);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(m_associate);
    layout->addWidget(buttons);
}

QString TfrmHighlighters::chosen() const
{
    const QListWidgetItem *item = m_list->currentItem();
    // Both "no current row" and the "(None)" row give an empty string.
    return !item || item->text() == kNone ? QString() : item->text();
}

bool TfrmHighlighters::associate() const
{
    return m_associate->isEnabled() && m_associate->isChecked();
}
