#pragma once

#include "OptionsPage.h"

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

// Signature: none, the text kept in the store, or a file; the text with its
// list of closing phrases; whether mail messages get it.
class TSignaturePage : public TOptionsPage
{
    Q_OBJECT
public:
    explicit TSignaturePage(TOptionsContext &context, QWidget *parent = nullptr);
    void fill() override;
    void apply() override;

    // Asked for the signature file; empty when cancelled.
    std::function<QString(const QString &start)> chooseFile;

private:
    void updateEnabling();

    QRadioButton *m_none, *m_text, *m_file;
    QListWidget *m_phrases;
    QPlainTextEdit *m_edit;
    QCheckBox *m_add;
    QString m_fileName;
    bool m_filling = false;
};
