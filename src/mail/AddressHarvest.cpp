#include "AddressHarvest.h"

#include "common/ByteIO.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace addressharvest {

namespace {

bool isAddressChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'-' ||
           u == u'.' || u == u'_';
}

} // namespace

QStringList addressesIn(const QString &text)
{
    // Taking the first "@" with its run and cutting the run out of the text,
    // again and again, is the same as one walk from left to right in which a
    // run never reaches back into the one before it: what stood left of a
    // cut-out run is never an address character. The walk stays linear on
    // files full of "@".
    QStringList found;
    const qsizetype n = text.size();
    qsizetype from = 0;
    while (from < n) {
        const qsizetype at = text.indexOf(u'@', from);
        if (at < 0)
            break;
        qsizetype left = at;
        while (left > from && isAddressChar(text[left - 1]))
            --left;
        qsizetype right = at + 1;
        while (right < n && isAddressChar(text[right]))
            ++right;
        found << text.mid(left, right - left);
        from = right;
    }
    return found;
}

bool addressesInFile(const QString &path, QStringList *addresses, QString *error)
{
    const QFileInfo info(path);
    if (info.exists() && info.size() > kMaxFileSize) {
        if (error)
            *error = QStringLiteral("The file is larger than %1 MB.").arg(kMaxFileSize / (1024 * 1024));
        return false;
    }
    QByteArray bytes;
    if (!byteio::readFile(path, bytes, error))
        return false;
    // Addresses are ASCII; the decoding only has to keep them apart from
    // what surrounds them. Text that is not UTF-8 is taken byte for byte.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    *addresses = addressesIn(text);
    return true;
}

} // namespace addressharvest
