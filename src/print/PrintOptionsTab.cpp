/*
 * Builds the page-selection tab of the print dialog and reads it back: oddEven returns the combo
 * box's index, and reverse returns the check box's state.
 */
#include "PrintOptionsTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TPrintOptionsTab::TPrintOptionsTab(bool reverseEnabled, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PrintOptions"));
    // The tab's title: the print dialog has an "Options" tab of its own; the
    // group inside keeps the name.
    setWindowTitle(QStringLiteral("Pages"));
    auto *outer = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Options"), this);
    auto *grid = new QGridLayout(group);
    pages = new QComboBox(group);
    // The item order fixes what oddEven returns: 0 for all, 1 for odd and 2 for even, which
    // matches the oddEven codes that sheetsToPrint takes.
    pages->setObjectName(QStringLiteral("OddEven"));
    pages->addItems({QStringLiteral("All pages in range"), QStringLiteral("Odd pages only"),
                     QStringLiteral("Even pages only")});
    auto *label = new QLabel(QStringLiteral("Print:"), group);
    label->setBuddy(pages);
    reverseOrder = new QCheckBox(QStringLiteral("Print pages in reverse order (..., 3, 2, 1)"), group);
    reverseOrder->setObjectName(QStringLiteral("Reverse"));
    reverseOrder->setEnabled(reverseEnabled);
    grid->addWidget(label, 0, 0);
    grid->addWidget(pages, 0, 1);
    // The check box spans both columns, below the label and the combo box.
    grid->addWidget(reverseOrder, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    outer->addWidget(group);
    outer->addStretch(1);
}

int TPrintOptionsTab::oddEven() const
{
    return pages->currentIndex();
}

bool TPrintOptionsTab::reverse() const
{
    // A disabled check box counts as unchecked, whatever state it shows.
    return reverseOrder->isEnabled() && reverseOrder->isChecked();
}
