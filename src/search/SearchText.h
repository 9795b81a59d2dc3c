#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A document's text as Find in Files reads it. Most texts use few
// characters beyond ASCII (some accented letters, a few words of another
// script, the editor's paragraph and frame marks): such a text is kept one
// byte a character, ASCII as itself and each other character it uses as a
// byte of its own, and half the bytes are scanned twice as fast. Any other
// text is kept as it is. Positions are the same either way.
class TSearchText
{
public:
    TSearchText() = default;
    // Narrowed when it can be. Implicit, so that a text can stand where a
    // search document is wanted.
    TSearchText(const QString &text);
    // A text kept as characters, never narrowed.
    static TSearchText wide(const QString &text);

    bool isNarrow() const { return m_narrow; }
    QByteArrayView bytes() const { return m_bytes; }
    QStringView chars() const { return m_chars; }
    qsizetype size() const { return m_narrow ? m_bytes.size() : m_chars.size(); }
    // The character a byte of a narrow text stands for.
    char16_t charOf(uchar byte) const { return byte < 0x80 ? char16_t(byte) : m_alphabet[byte - 0x80].unicode(); }
    // The bytes above ASCII a narrow text uses.
    int alphabetSize() const { return 0x80 + int(m_alphabet.size()); }
    // The text as the editor holds it.
    QString toString() const;

private:
    QByteArray m_bytes;
    QString m_chars;
    // The characters of bytes 0x80 onwards, in the order the text first uses them.
    QString m_alphabet;
    bool m_narrow = false;
};
