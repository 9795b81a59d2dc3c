#pragma once

#include "editor/FormatVocabulary.h"

#include <QDialog>

class QButtonGroup;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

// The Tabs dialog: the paragraph's tab stops as a list of positions in
// centimetres or inches ("MeasureUnit"), each with its alignment and
// leader, and the document's default tab interval. Nothing changes before OK.
class TfrmTabs : public QDialog
{
    Q_OBJECT
public:
    TfrmTabs(const QList<TTabStop> &tabs, double defaultTabPoints, int measureUnit, QWidget *parent = nullptr);

    // What OK leaves: the listed stops sorted by position (an entry that is
    // no number sets no stop), and the default interval in points.
    QList<TTabStop> tabStops() const;
    double defaultTabPoints() const;

    QLineEdit *edTabPosition() const { return m_position; }
    QListWidget *TabList() const { return m_list; }
    QDoubleSpinBox *spnDefaultTabStops() const { return m_default; }
    QRadioButton *alignmentButton(TTabAlignment alignment) const;
    QRadioButton *leaderButton(TTabLeader leader) const;
    QPushButton *btnSet() const { return m_set; }
    QPushButton *btnClear() const { return m_clear; }
    QPushButton *btnClearAll() const { return m_clearAll; }

private:
    void addEntry(const QString &text, TTabAlignment alignment, TTabLeader leader);
    void entryClicked(QListWidgetItem *item);
    void set();
    void clear();
    void clearAll();

    int m_unit;
    QLineEdit *m_position;
    QListWidget *m_list;
    QDoubleSpinBox *m_default;
    QButtonGroup *m_alignments, *m_leaders;
    QPushButton *m_set, *m_clear, *m_clearAll;
};
