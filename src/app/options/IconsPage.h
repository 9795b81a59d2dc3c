#pragma once

#include "OptionsPage.h"

class QButtonGroup;

// Icons: which of the program's three document icons the associated files
// show. Applied together with the file types.
class TIconsPage : public TOptionsPage
{
    Q_OBJECT
public:
    explicit TIconsPage(TOptionsContext &context, QWidget *parent = nullptr);

    int choice() const;
    void setChoice(int index);

    // The three pictures: the program's icon and its two document icons.
    static QIcon documentIcon(int index);

private:
    QButtonGroup *m_group;
};
