#pragma once

#include "OptionsPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TStrengthLabel;

// Security: the active document's encryption and compression, and its
// passphrase typed twice with the strength estimate.
class TSecurityPage : public TOptionsPage
{
    Q_OBJECT
public:
    explicit TSecurityPage(TOptionsContext &context, QWidget *parent = nullptr);
    void fill() override;
    void apply() override;
    bool mayClose() override;

private:
    void updateEnabling();

    QCheckBox *m_encrypt, *m_hide, *m_compress;
    QLabel *m_passLabel, *m_confirmLabel;
    QLineEdit *m_pass, *m_confirm;
    TStrengthLabel *m_strength;
};
