#pragma once

#include <QByteArray>
#include <QString>

// The selection cipher: CFB-8 under the passphrase key with IV = E(0^8),
// written as Base64. No seed and no check value, so the same text and
// passphrase always give the same Base64, and a wrong passphrase gives garbage.
namespace textcipher {

QString encryptToBase64(const QByteArray &passphrase, const QByteArray &plain);
QByteArray decryptFromBase64(const QByteArray &passphrase, const QString &base64Text);

// The forgiving decoder: every character outside the Base64 alphabet and "="
// is dropped first (line breaks and indentation that crept in), then the text
// is taken in groups of four; a final shorter group is ignored. A group gives
// three bytes, two when its fourth character is "=", one when its third is.
QByteArray decodeBase64Forgiving(const QString &text);

} // namespace textcipher
