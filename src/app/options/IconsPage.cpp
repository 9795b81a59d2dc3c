/*
 * Shows three radio buttons in one group, with ids 0 to 2 for the three document icons. The page
 * has no fill or apply of its own; other code reads and sets the selection through choice and
 * setChoice.
 */
#include "IconsPage.h"

#include "settings/OptionsTable.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

QIcon TIconsPage::documentIcon(int index)
{
    static const char *const kNames[3] = {"application-rtf", "x-office-document", "text-x-generic"};
    // Indexes outside 0..2 are clamped, and a theme lacking the named icon falls back to the
    // generic text icon.
    const QIcon themed = QIcon::fromTheme(QLatin1String(kNames[std::clamp(index, 0, 2)]));
    return themed.isNull() ? QIcon::fromTheme(QStringLiteral("text-x-generic")) : themed;
}

TIconsPage::TIconsPage(TOptionsContext &context, QWidget *parent)
    : TOptionsPage(options::Icons, context, parent)
    , m_group(new QButtonGroup(this))
{
    content()->addWidget(new QLabel(QStringLiteral("Icon for your documents:"), this));
    auto *row = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(this);
        radio->setObjectName(QStringLiteral("radIcon%1").arg(i));
        radio->setIcon(documentIcon(i));
        radio->setIconSize(QSize(48, 48));
        m_group->addButton(radio, i);
        row->addWidget(radio);
    }
    row->addStretch(1);
    content()->addLayout(row);
}

int TIconsPage::choice() const
{
    // With no button checked, checkedId is -1, reported as 0.
    return std::max(0, m_group->checkedId());
}

void TIconsPage::setChoice(int index)
{
    // Clamped like documentIcon, so 5 checks the third button.
    if (QAbstractButton *b = m_group->button(std::clamp(index, 0, 2)))
        b->setChecked(true);
}
