#pragma once

#include "editor/ParaAttributes.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QPlainTextEdit;
class QSpinBox;

// The Numbering Style dialog: style, format, first number and numbering tab
// of the paragraph, with the numbers they give shown on five sample
// paragraphs. Nothing changes before OK.
class TfrmNumbering : public QDialog
{
    Q_OBJECT
public:
    TfrmNumbering(const TParaAttributes &paragraph, int measureUnit, QWidget *parent = nullptr);

    TNumberingStyle numbering() const;
    TNumberingFormat numberingFormat() const;
    int numberingStart() const;
    double numberingTab() const; // whole points

    QComboBox *cmbStyle() const { return m_style; }
    QComboBox *cmbFormat() const { return m_format; }
    QSpinBox *edStart() const { return m_start; }
    QDoubleSpinBox *spnTab() const { return m_tab; }
    QPlainTextEdit *preview() const { return m_preview; }

private:
    void changed();

    int m_unit;
    QComboBox *m_style, *m_format;
    QSpinBox *m_start;
    QDoubleSpinBox *m_tab;
    QPlainTextEdit *m_preview;
};
