#pragma once

#include <QLabel>

// "Encryption Strength: ..." for a passphrase of a given length in bytes:
// maroon while it is weak (under 8), the highlight colour from 8 on.
class TStrengthLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TStrengthLabel(QWidget *parent = nullptr);

    void showLength(int bytes);
    QColor textColor() const;
};
