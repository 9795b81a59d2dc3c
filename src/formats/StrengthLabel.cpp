/*
 * Shows the strength text for a byte length and colours it through the label's palette.
 */
#include "StrengthLabel.h"

#include "PassphraseStrength.h"

TStrengthLabel::TStrengthLabel(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("lblEncryptionStrength"));
    // The label starts at length 0, showing the first band in maroon.
    showLength(0);
}

void TStrengthLabel::showLength(int bytes)
{
    setText(passphrase::strengthLabel(bytes));
    QPalette p = palette();
    // The highlight colour is read from the label's own palette.
    p.setColor(QPalette::WindowText, passphrase::isWeak(bytes) ? QColor(128, 0, 0) : palette().color(QPalette::Highlight));
    setPalette(p);
}

QColor TStrengthLabel::textColor() const
{
    return palette().color(QPalette::WindowText);
}
