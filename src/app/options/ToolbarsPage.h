#pragma once

#include "OptionsPage.h"

class QListWidget;

// Toolbars: which of the five toolbars, the rulers and the status bar show,
// Hide All and Show All, and Customize for the toolbar selected.
class TToolbarsPage : public TOptionsPage
{
    Q_OBJECT
public:
    explicit TToolbarsPage(TOptionsContext &context, QWidget *parent = nullptr);
    void fill() override;
    void apply() override;

private:
    QListWidget *m_list;
};
