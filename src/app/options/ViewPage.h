#pragma once

#include "OptionsPage.h"

class QLabel;

// View: the table's check list, and the editor's background colour, whose
// inverse also becomes the default font's colour.
class TViewPage : public TOptionsPage
{
    Q_OBJECT
public:
    TViewPage(TOptionsContext &context, TFontSample &sample, QWidget *parent = nullptr);
    void fill() override;
    void apply() override;

    // Asked for a colour; the platform's colour dialog unless replaced.
    std::function<QColor(const QColor &initial)> chooseColor;

private:
    void showSample();

    TFontSample &m_sample;
    QLabel *m_colorSample;
};
