#pragma once

#include "textops/TableRtf.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

// "Insert Table": rows, columns and width of a new table, its fill and its
// border. Transparent cells and Invisible border take the colour lists out
// of play and give them their colours back when unticked.
class TfrmTable : public QDialog
{
    Q_OBJECT
public:
    // measureUnit: 0 centimetres, 1 inches; defaultWidth in that unit.
    TfrmTable(int measureUnit, double defaultWidth, QWidget *parent = nullptr);

    // The table OK asks for.
    TTableRequest request() const;

    QSpinBox *seRows() const { return m_rows; }
    QSpinBox *seColumns() const { return m_columns; }
    QDoubleSpinBox *seTableWidth() const { return m_width; }
    QComboBox *cmbFillColor() const { return m_fill; }
    QCheckBox *chkNoFill() const { return m_noFill; }
    QDoubleSpinBox *seBorderWidth() const { return m_borderWidth; }
    QComboBox *cmbBorderColor() const { return m_border; }
    QCheckBox *chkNoBorder() const { return m_noBorder; }

private:
    static QComboBox *colourList(QWidget *parent, const char *name, const QColor &chosen);
    // Ticked: the list shows no colour and keeps the one it had in `kept`.
    static void putAside(QComboBox *list, bool aside, int &kept);

    int m_unit;
    QSpinBox *m_rows, *m_columns;
    QDoubleSpinBox *m_width, *m_borderWidth;
    QComboBox *m_fill, *m_border;
    QCheckBox *m_noFill, *m_noBorder;
    QLabel *m_fillLabel, *m_borderWidthLabel, *m_borderColorLabel;
    int m_keptFill = -1, m_keptBorder = -1;
};
