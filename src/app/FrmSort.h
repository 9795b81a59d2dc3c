#pragma once

#include "textops/LineSort.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TRichEditPro;

// "Line Sorting": sorts the selection's lines (or the whole text's) and
// filters them as the options say; Cancel stops a running pass and leaves
// the text as it was.
class TfrmSort : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSort(TRichEditPro *editor, QWidget *parent = nullptr);

    linesort::Options options() const;
    void setOptions(const linesort::Options &options);
    QLineEdit *edContains() const { return m_contains; }
    QLineEdit *edDoesNotContain() const { return m_notContains; }
    QCheckBox *chkContains() const { return m_chkContains; }
    QCheckBox *chkDoesNotContain() const { return m_chkNotContains; }

    // OK's work: false when it was cancelled.
    bool run();

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TRichEditPro *m_editor;
    QCheckBox *m_case, *m_desc, *m_dups, *m_empty, *m_trim, *m_chkContains, *m_chkNotContains;
    QLineEdit *m_contains, *m_notContains;
    QProgressBar *m_progress;
    QPushButton *m_ok, *m_cancel;
    bool m_running = false;
    bool m_cancelled = false;
};
