#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class TRichEditPro;

// "Go to Line" and "Go to Page": a number typed, checked against the range
// and the caret moved there; every outcome closes the dialog.
class TfrmLine : public QDialog
{
    Q_OBJECT
public:
    enum Mode { Lines, Pages };
    // pageStarts: where each page after the first begins (the page count's list).
    TfrmLine(Mode mode, TRichEditPro *editor, const QList<int> &pageStarts, QWidget *parent = nullptr);

    QLineEdit *edLineNumber() const { return m_edit; }
    QLabel *label() const { return m_label; }

    void accept() override;

private:
    int count() const;

    Mode m_mode;
    TRichEditPro *m_editor;
    QList<int> m_pageStarts;
    QLabel *m_label;
    QLineEdit *m_edit;
};
