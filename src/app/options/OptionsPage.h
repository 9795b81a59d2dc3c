#pragma once

#include "OptionsContext.h"

#include <QWidget>

class QVBoxLayout;

// One page of the options dialog. The controls that show a setting straight
// are built, filled and applied from the options table by the dialog; a page
// adds what has rules of its own and fills and applies that here.
class TOptionsPage : public QWidget
{
    Q_OBJECT
public:
    TOptionsPage(int page, TOptionsContext &context, QWidget *parent = nullptr);

    int page() const { return m_page; }
    virtual void fill() {}
    virtual void apply() {}
    // Whether the dialog may close now (a page may refuse, after saying why).
    virtual bool mayClose() { return true; }

    // The page's layout, holding the table's controls of this page.
    QVBoxLayout *content() const { return m_layout; }

protected:
    TOptionsContext &m_context;

private:
    int m_page;
    QVBoxLayout *m_layout;
};
