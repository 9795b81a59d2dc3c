#pragma once

#include "OptionsPage.h"

class QLabel;

// Default Font: a sample of the font on the editor's background, and the
// font dialog that changes it.
class TDefaultFontPage : public TOptionsPage
{
    Q_OBJECT
public:
    TDefaultFontPage(TOptionsContext &context, TFontSample &sample, QWidget *parent = nullptr);
    void fill() override;
    void apply() override;

    std::function<bool(QFont &font)> chooseFont;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showSample();

    TFontSample &m_sample;
    QLabel *m_text;
};
