#pragma once

#include "OptionsPage.h"

class QLabel;
class QListWidget;

// Themes: the three looks and the description of the one selected; a new
// choice is switched to at once when applied.
class TThemesPage : public TOptionsPage
{
    Q_OBJECT
public:
    explicit TThemesPage(TOptionsContext &context, QWidget *parent = nullptr);
    void fill() override;
    void apply() override;

private:
    QListWidget *m_list;
    QLabel *m_description;
};
