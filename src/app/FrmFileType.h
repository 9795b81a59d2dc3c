#pragma once

#include <QDialog>

class QButtonGroup;

// The encoding question for a plain text file: "Open File As" or "Save File
// As", one choice and OK. Returns the encoding value of the choice: ANSI 0,
// OEM 1, UNICODE 2, UTF-8 4.
class TfrmFileType : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFileType(const QString &caption, QWidget *parent = nullptr);

    static int ask(const QString &caption, QWidget *parent = nullptr);
    int encoding() const;
    void setEncoding(int encoding);

    // There is nothing to cancel: closing keeps the choice.
    void reject() override { accept(); }

private:
    QButtonGroup *m_choices;
};
