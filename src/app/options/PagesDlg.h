#pragma once

#include "OptionsContext.h"

#include <QDialog>
#include <QList>

class QLabel;
class QStackedWidget;
class QTreeWidget;
class TOptionsPage;

// The options dialog: seventeen pages chosen from a tree, a banner naming the
// page shown, and OK, Cancel, Apply and Help. It copies the settings into its
// controls when it opens and back on OK or Apply; nothing it shows is live.
class TPagesDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPagesDlg(TOptionsContext context, QWidget *parent = nullptr);

    // Shows a page as a click on its node does.
    void showPage(int page);
    int currentPage() const;
    TOptionsPage *page(int index) const { return m_pages.value(index); }
    TFontSample &fontSample() { return m_sample; }

    void applyOptions();

public slots:
    void reject() override;

private:
    void fillOptions();
    bool mayClose();
    void okClick();
    void applyClick();

    TOptionsContext m_context;
    TFontSample m_sample;
    QTreeWidget *m_tree;
    QLabel *m_banner;
    QStackedWidget *m_stack;
    QList<TOptionsPage *> m_pages;
};
