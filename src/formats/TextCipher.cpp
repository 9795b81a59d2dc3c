/*
 * Encrypts and decrypts selected text with CFB-8, using a fresh cipher started the same way on
 * each call, and decodes Base64 leniently. Encryption works in place on a copy of the input and
 * then encodes it. Decryption decodes first and then decrypts in place, so the output is as long
 * as the decoded bytes.
 */
#include "TextCipher.h"

#include "ExtCipher.h"

namespace textcipher {

QString encryptToBase64(const QByteArray &passphrase, const QByteArray &plain)
{
    QByteArray data = plain;
    TExtCipher cipher(passphrase);
    cipher.startCfb8();
    cipher.encryptCfb8(reinterpret_cast<unsigned char *>(data.data()), static_cast<std::size_t>(data.size()));
    return QString::fromLatin1(data.toBase64());
}

QByteArray decryptFromBase64(const QByteArray &passphrase, const QString &base64Text)
{
    QByteArray data = decodeBase64Forgiving(base64Text);
    TExtCipher cipher(passphrase);
    cipher.startCfb8();
    cipher.decryptCfb8(reinterpret_cast<unsigned char *>(data.data()), static_cast<std::size_t>(data.size()));
    return data;
}

static int sextet(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    // "=" counts as zero bits so that padded groups still decode; its position in the group
    // decides whether one or two bytes are kept.
    if (c == u'=')
        return 0;
    return -1;
}

QByteArray decodeBase64Forgiving(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (sextet(c.unicode()) >= 0)
            kept.append(c);

    QByteArray out;
    out.reserve(kept.size() / 4 * 3);
    // Only full groups are used; e.g. 10 kept characters give two groups, and the last two
    // characters are dropped.
    for (qsizetype i = 0; i + 4 <= kept.size(); i += 4) {
        const quint32 v = (quint32(sextet(kept[i].unicode())) << 18) | (quint32(sextet(kept[i + 1].unicode())) << 12)
                          | (quint32(sextet(kept[i + 2].unicode())) << 6) | quint32(sextet(kept[i + 3].unicode()));
        // For example, "QQ==" has "=" as its third character and so yields one byte, 0x41.
        const int count = kept[i + 2] == u'=' ? 1 : kept[i + 3] == u'=' ? 2 : 3;
        out.append(char((v >> 16) & 0xFF));
        if (count > 1)
            out.append(char((v >> 8) & 0xFF));
        if (count > 2)
            out.append(char(v & 0xFF));
    }
    return out;
}

} // namespace textcipher
