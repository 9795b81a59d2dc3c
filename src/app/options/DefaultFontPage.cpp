/*
 * Shows the shared font sample in its own font and colours, and changes its font through
 * chooseFont. The sample is held by reference, so other pages that read or change it see the same
 * state; apply copies its font and font colour into the settings.
 */
#include "DefaultFontPage.h"

#include "settings/ColorValue.h"
#include "settings/OptionsTable.h"

#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDefaultFontPage::TDefaultFontPage(TOptionsContext &context, TFontSample &sample, QWidget *parent)
    : TOptionsPage(options::DefaultFont, context, parent)
    , m_sample(sample)
    , m_text(new QLabel(this))
{
    // Callers can replace this; the default asks Qt's non-native font dialog and changes the font
    // only when the user confirms.
    chooseFont = [this](QFont &font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, window(), QString(), QFontDialog::DontUseNativeDialog);
        if (ok)
            font = chosen;
        return ok;
    };
    m_text->setObjectName(QStringLiteral("lblFontSample"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setMinimumHeight(80);
    m_text->setFrameShape(QFrame::Box);
    m_text->setAutoFillBackground(true);
    content()->addWidget(m_text);
    auto *row = new QHBoxLayout;
    auto *button = new QPushButton(QStringLiteral("F&ont..."), this);
    button->setObjectName(QStringLiteral("btnFont"));
    row->addStretch(1);
    row->addWidget(button);
    content()->addLayout(row);
    connect(button, &QPushButton::clicked, this, [this] {
        QFont font = m_sample.font;
        // The sample changes only on confirm; a cancelled dialog leaves both it and the label as
        // they were.
        if (chooseFont(font)) {
            m_sample.font = font;
            showSample();
        }
    });
}

void TDefaultFontPage::showSample()
{
    m_text->setFont(m_sample.font);
    // Sizes are rounded to whole points, so 10.5 shows as 11, the same value apply stores.
    m_text->setText(QStringLiteral("%1, %2 pt.").arg(m_sample.font.family()).arg(qRound(m_sample.font.pointSizeF())));
    QPalette p = m_text->palette();
    p.setColor(QPalette::Window, colorFromTColor(m_sample.background));
    p.setColor(QPalette::WindowText, colorFromTColor(m_sample.fontColor));
    m_text->setPalette(p);
}

void TDefaultFontPage::showEvent(QShowEvent *event)
{
    // The View page may have changed the background meanwhile.
    showSample();
    TOptionsPage::showEvent(event);
}

void TDefaultFontPage::fill()
{
    showSample();
}

void TDefaultFontPage::apply()
{
    TSettings &s = m_context.settings;
    s.FontName = m_sample.font.family();
    s.FontSize = qRound(m_sample.font.pointSizeF());
    s.FontBold = m_sample.font.bold();
    s.FontItalic = m_sample.font.italic();
    s.FontUnderline = m_sample.font.underline();
    s.FontColor = m_sample.fontColor;
}
