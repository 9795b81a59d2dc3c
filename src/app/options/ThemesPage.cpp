/*
 * Lists the themes from the options table with the selected one's description beneath. fill()
 * selects the row of the stored theme name; apply() stores the chosen theme's name and, when the
 * context provides switchTheme, switches to it at once, doing nothing if the choice is unchanged.
 */
#include "ThemesPage.h"

#include "BoundControls.h"
#include "settings/OptionsTable.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TThemesPage::TThemesPage(TOptionsContext &context, QWidget *parent)
    : TOptionsPage(options::Themes, context, parent)
    , m_list(new QListWidget(this))
    , m_description(new QLabel(this))
{
    m_list->setObjectName(QStringLiteral("lstThemes"));
    for (const options::Theme &theme : options::themes()) {
        auto *item = new QListWidgetItem(QLatin1String(theme.caption), m_list);
        // Row height is the larger of the shared list item height and the font height plus 4.
        item->setSizeHint(QSize(0, std::max(boundcontrols::listItemHeight(this), m_list->fontMetrics().height() + 4)));
    }
    // Room for three rows plus both frame edges and 4 pixels: rows of 20 and a frame of 1 give 66.
    m_list->setMaximumHeight(m_list->sizeHintForRow(0) * 3 + 2 * m_list->frameWidth() + 4);
    m_description->setObjectName(QStringLiteral("lblThemeDescription"));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    content()->addWidget(m_list);
    content()->addWidget(m_description);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // Descriptions come with CR LF line ends; the label gets LF.
        m_description->setText(options::themeDescription(row).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    });
}

void TThemesPage::fill()
{
    m_list->setCurrentRow(options::themeIndex(m_context.settings.Theme));
}

void TThemesPage::apply()
{
    const int row = m_list->currentRow();
    // No row selected leaves the setting as it is.
    if (row < 0)
        return;
    const QString chosen = QLatin1String(options::themes()[row].name);
    // Re-applying the current theme neither stores nor switches anything.
    if (chosen == m_context.settings.Theme)
        return;
    m_context.settings.Theme = chosen;
    if (m_context.switchTheme)
        m_context.switchTheme(chosen);
}
