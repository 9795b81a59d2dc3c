#pragma once

#include "editor/ParaAttributes.h"
#include "textops/ParagraphFields.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TParagraphPreview;
class TRichEditPro;

// The Paragraph dialog: alignment, indents and spacing of the selected
// paragraphs. Every change of a field applies all of them at once, so the
// document itself shows the result while the dialog is open; all of it is
// one undo step. Cancel, closing the window and Tabs... put back what the
// dialog changed.
class TParaFormatDlg : public QDialog
{
    Q_OBJECT
public:
    // The result when the user asked for the Tabs dialog.
    static constexpr int TabsResult = 2;

    TParaFormatDlg(TRichEditPro *editor, int measureUnit, QWidget *parent = nullptr);

    TParaFields fields() const;

    QComboBox *cmbAlignment() const { return m_alignment; }
    QDoubleSpinBox *LeftIndent() const { return m_left; }
    QDoubleSpinBox *RightIndent() const { return m_right; }
    QDoubleSpinBox *FirstIndent() const { return m_first; }
    QSpinBox *SpaceBefore() const { return m_before; }
    QSpinBox *SpaceAfter() const { return m_after; }
    QComboBox *cmbLineSpacing() const { return m_rule; }
    QSpinBox *LineSpacing() const { return m_spacing; }
    QLabel *lblAt() const { return m_atLabel; }
    QPushButton *btnTabs() const { return m_tabs; }
    TParagraphPreview *preview() const { return m_preview; }

signals:
    // The paragraphs changed (the window's ruler follows).
    void applied();

public slots:
    void reject() override;

private:
    void fill(const TParaAttributes &paragraph);
    void fieldChanged();
    void apply(const TParaAttributes &paragraph);
    void restore();
    void enableAmount();

    TRichEditPro *m_editor;
    int m_unit;
    TParaAttributes m_opened; // the paragraph as it was when the dialog opened
    bool m_filling = false;
    bool m_stepMade = false;  // the dialog's undo step exists; later changes join it
    QComboBox *m_alignment, *m_rule;
    QDoubleSpinBox *m_left, *m_right, *m_first;
    QSpinBox *m_before, *m_after, *m_spacing;
    QLabel *m_atLabel;
    QPushButton *m_tabs;
    TParagraphPreview *m_preview;
};
