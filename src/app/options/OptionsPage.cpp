/*
 * Creates the page's margin-free vertical layout and fills it with the table's controls for this
 * page number.
 */
#include "OptionsPage.h"

#include "BoundControls.h"

#include <QVBoxLayout>

TOptionsPage::TOptionsPage(int page, TOptionsContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_page(page)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    boundcontrols::build(page, this, m_layout);
}
