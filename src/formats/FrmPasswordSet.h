#pragma once

#include <QDialog>

class QLineEdit;

// "Passphrase": a new passphrase typed twice, each character shown as "*".
class TfrmPasswordSet : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPasswordSet(QWidget *parent = nullptr);
    ~TfrmPasswordSet() override;

    // The passphrase as bytes, or empty when the dialog was cancelled.
    static QByteArray ask(QWidget *parent = nullptr);

    QLineEdit *edit1() const { return m_edit1; }
    QLineEdit *edit2() const { return m_edit2; }
    QByteArray passphrase() const;

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_edit1, *m_edit2;
};
