/*
 * Shows the editor's background as a coloured box and lets the user pick another through
 * chooseColor. A pick changes the TFontSample held by reference at once, both its background and
 * its font colour, and repaints the box; apply() copies only the background into settings.
 */
#include "ViewPage.h"

#include "settings/ColorValue.h"
#include "settings/OptionsTable.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TViewPage::TViewPage(TOptionsContext &context, TFontSample &sample, QWidget *parent)
    : TOptionsPage(options::View, context, parent)
    , m_sample(sample)
    , m_colorSample(new QLabel(this))
{
    chooseColor = [this](const QColor &initial) {
        // The dialog opens over the options window with no title and without the platform's native
        // dialog.
        return QColorDialog::getColor(initial, window(), QString(), QColorDialog::DontUseNativeDialog);
    };
    auto *group = new QGroupBox(QStringLiteral("Editor's Background"), this);
    auto *row = new QHBoxLayout(group);
    m_colorSample->setObjectName(QStringLiteral("shpBackground"));
    m_colorSample->setFixedSize(64, 24);
    m_colorSample->setFrameShape(QFrame::Box);
    m_colorSample->setAutoFillBackground(true);
    auto *button = new QPushButton(QStringLiteral("&Color..."), group);
    button->setObjectName(QStringLiteral("btnColor"));
    row->addWidget(m_colorSample);
    row->addWidget(button);
    row->addStretch(1);
    content()->addWidget(group);
    connect(button, &QPushButton::clicked, this, [this] {
        const QColor chosen = chooseColor(colorFromTColor(m_sample.background));
        // A cancelled dialog returns an invalid colour and nothing changes.
        if (!chosen.isValid())
            return;
        m_sample.background = tcolorFromColor(chosen);
        // XOR flips each of red, green and blue: #FF0000 gives #00FFFF, white gives black.
        m_sample.fontColor = tcolorFromColor(QColor(chosen.rgb() ^ 0xFFFFFF));
        showSample();
    });
}

void TViewPage::showSample()
{
    QPalette p = m_colorSample->palette();
    // The Window role is what autoFillBackground paints the label with.
    p.setColor(QPalette::Window, colorFromTColor(m_sample.background));
    m_colorSample->setPalette(p);
}

void TViewPage::fill()
{
    showSample();
}

void TViewPage::apply()
{
    // The font colour stays in the sample only; settings get the background.
    m_context.settings.Background = m_sample.background;
}
