#pragma once

#include <QDialog>
#include <QMessageBox>

#include <functional>

class QLineEdit;
class QProgressBar;
class QToolBar;

// "Encrypt/Decrypt File": seals any file under a passphrase, or opens a
// sealed one, with a progress bar. Closes after every run, whatever the
// outcome; a failed run leaves no output behind.
class TfrmCrypt : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCrypt(QWidget *parent = nullptr);

    QLineEdit *edInputFile() const { return m_input; }
    QLineEdit *edOutputFile() const { return m_output; }
    QProgressBar *progress() const { return m_progress; }

    void encrypt();
    void decrypt();

    // Questions and messages, replaceable for tests.
    std::function<QByteArray()> askNewPassphrase;
    std::function<QByteArray()> askPassphrase;
    std::function<void(const QString &message, QMessageBox::Icon kind)> report;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void run(bool encrypting);

    QLineEdit *m_input, *m_output;
    QProgressBar *m_progress;
    QToolBar *m_tools;
};
