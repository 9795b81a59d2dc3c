#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;

// The print dialog's own part: which pages of the range ("All pages in
// range", "Odd pages only", "Even pages only") and the reverse order.
class TPrintOptionsTab : public QWidget
{
    Q_OBJECT
public:
    explicit TPrintOptionsTab(bool reverseEnabled, QWidget *parent = nullptr);

    int oddEven() const;
    bool reverse() const;

    QComboBox *pages;
    QCheckBox *reverseOrder;
};
