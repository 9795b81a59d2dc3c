#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

namespace converters {
class TConversionQueue;
}

// The status bar's sign that a conversion runs: what is being converted or
// saved, a busy bar and a Cancel button that stops it. Hidden while nothing
// runs, so the windows look as usual.
class TConversionIndicator : public QWidget
{
    Q_OBJECT
public:
    TConversionIndicator(converters::TConversionQueue *queue, QWidget *parent = nullptr);

    // "Converting letter.doc...", "Saving report.doc..." and how many wait.
    QString text() const;
    QToolButton *cancelButton() const { return m_cancel; }

    // The same words for a conversion that something waits for.
    static QString describe(const converters::TConversionQueue &queue);

private:
    void refresh();

    converters::TConversionQueue *m_queue;
    QLabel *m_text;
    QProgressBar *m_bar;
    QToolButton *m_cancel;
};
