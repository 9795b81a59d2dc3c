#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The progress of one send: a picture, the status reached, the bar and,
// once it is over, the log of the statuses and a Close button.
class TfrmMailStatus : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMailStatus(QWidget *owner);

    void setStep(int percent, const QString &status);
    // "Completed": the window grows to show the log and Close.
    void complete();

    QLabel *statusLine() const { return m_status; }
    QProgressBar *bar() const { return m_bar; }
    QPlainTextEdit *log() const { return m_log; }
    QPushButton *closeButton() const { return m_close; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_status;
    QProgressBar *m_bar;
    QPlainTextEdit *m_log;
    QPushButton *m_close;
    bool m_over = false;
};
