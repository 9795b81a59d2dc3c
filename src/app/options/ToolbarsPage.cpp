/*
 * Shows seven checkable entries: the five toolbars, then Ruler and Status Bar. fill() checks a
 * toolbar entry when the context's toolbar at that index is not hidden, and the last two from
 * settings. apply() shows or hides the toolbars at once, stores the Ruler and StatusBar settings
 * and shows or hides the status bar when the context has one. Customize works only for a toolbar
 * row and only when the context supplies customizeToolbar.
 */
#include "ToolbarsPage.h"

#include "BoundControls.h"
#include "settings/OptionsTable.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// The first five entries match the context's toolbars by index; rows 5 and 6 are Ruler and Status
// Bar, which fill() and apply() address directly.
constexpr int kToolbarCount = 5;
const char *const kEntries[] = {"Standard Toolbar", "Format Bar", "Insert Bar", "Mail Bar", "Advanced Bar",
                                "Ruler", "Status Bar"};
} // namespace

TToolbarsPage::TToolbarsPage(TOptionsContext &context, QWidget *parent)
    : TOptionsPage(options::Toolbars, context, parent)
    , m_list(new QListWidget(this))
{
    auto *group = new QGroupBox(QStringLiteral("Toolbars, Status Bar and Ruler"), this);
    auto *row = new QHBoxLayout(group);
    m_list->setObjectName(QStringLiteral("lstToolbars"));
    for (const char *entry : kEntries) {
        auto *item = new QListWidgetItem(QLatin1String(entry), m_list);
        // Entries are user-checkable and start unchecked until fill() sets them.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setSizeHint(QSize(0, std::max(boundcontrols::listItemHeight(this), m_list->fontMetrics().height() + 4)));
    }
    auto *buttons = new QVBoxLayout;
    auto *hide = new QPushButton(QStringLiteral("&Hide All"), group);
    auto *show = new QPushButton(QStringLiteral("&Show All"), group);
    auto *customize = new QPushButton(QStringLiteral("&Customize..."), group);
    hide->setObjectName(QStringLiteral("btnHideAll"));
    show->setObjectName(QStringLiteral("btnShowAll"));
    customize->setObjectName(QStringLiteral("btnCustomize"));
    // Stays disabled until a toolbar row is selected.
    customize->setEnabled(false);
    buttons->addWidget(hide);
    buttons->addWidget(show);
    buttons->addWidget(customize);
    buttons->addStretch(1);
    row->addWidget(m_list, 1);
    row->addLayout(buttons);
    content()->addWidget(group);
    // Hide All and Show All change only the check marks, all seven rows included; nothing on
    // screen changes until apply().
    auto setAll = [this](bool on) {
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
    connect(hide, &QPushButton::clicked, this, [setAll] { setAll(false); });
    connect(show, &QPushButton::clicked, this, [setAll] { setAll(true); });
    connect(m_list, &QListWidget::currentRowChanged, customize, [this, customize](int row) {
        // The Ruler and Status Bar rows, and rows past the context's toolbar count, leave
        // Customize disabled.
        customize->setEnabled(row >= 0 && row < kToolbarCount && row < m_context.toolbars.size()
                              && m_context.customizeToolbar);
    });
    connect(customize, &QPushButton::clicked, this, [this] {
        const int row = m_list->currentRow();
        // Checked again at click time, since the toolbars or the customizer may be gone.
        if (row >= 0 && row < m_context.toolbars.size() && m_context.customizeToolbar)
            m_context.customizeToolbar(m_context.toolbars[row]);
    });
}

void TToolbarsPage::fill()
{
    for (int i = 0; i < kToolbarCount; ++i) {
        // A row with no toolbar behind it shows unchecked.
        const bool shown = i < m_context.toolbars.size() && !m_context.toolbars[i]->isHidden();
        m_list->item(i)->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
    m_list->item(5)->setCheckState(m_context.settings.Ruler ? Qt::Checked : Qt::Unchecked);
    m_list->item(6)->setCheckState(m_context.settings.StatusBar ? Qt::Checked : Qt::Unchecked);
}

void TToolbarsPage::apply()
{
    // Check marks on rows with no toolbar in the context have no effect.
    for (int i = 0; i < kToolbarCount && i < m_context.toolbars.size(); ++i)
        m_context.toolbars[i]->setVisible(m_list->item(i)->checkState() == Qt::Checked);
    m_context.settings.Ruler = m_list->item(5)->checkState() == Qt::Checked;
    m_context.settings.StatusBar = m_list->item(6)->checkState() == Qt::Checked;
    // The ruler is only stored here; the status bar is shown or hidden at once.
    if (m_context.statusBar)
        m_context.statusBar->setVisible(m_context.settings.StatusBar);
}
