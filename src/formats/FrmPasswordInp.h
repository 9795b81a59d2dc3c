#pragma once

#include <QDialog>

class QLineEdit;

// "Passphrase": one masked field, OK and Cancel. Comes to the front by
// itself, since it can appear while a file handed over by another copy of the
// program is being opened.
class TfrmPasswordInp : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPasswordInp(QWidget *parent = nullptr);
    ~TfrmPasswordInp() override;

    // The passphrase as bytes, or empty when the dialog was cancelled.
    static QByteArray ask(QWidget *parent = nullptr);

    QLineEdit *edPassphrase() const { return m_edit; }
    QByteArray passphrase() const;

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_edit;
};
