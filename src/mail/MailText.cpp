/*
 * Composes the message texts around the document. withCrLf normalizes every kind of line end, and
 * plainMessage and externalBody differ only in whether a CR LF separates the text from the
 * signature.
 */
#include "MailText.h"

#include <QFileInfo>

namespace mailtext {

QString temporaryName(bool sealed)
{
    return sealed ? QStringLiteral("Document.etf") : QStringLiteral("Document.rtf");
}

QString attachmentMessage(const QString &attachmentPath, const QString &name, const QString &address)
{
    return QStringLiteral("The letter is in the attached file: %1\r\n\r\n%2%3 (%4)")
        .arg(QFileInfo(attachmentPath).fileName(), QString(10, u' '), name, address);
}

QString withCrLf(const QString &text)
{
    QString out = text;
    // CR LF becomes LF first so it is not doubled; a lone CR and the Unicode paragraph and line
    // separators each become one CR LF as well.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    out.replace(QChar::ParagraphSeparator, u'\n');
    out.replace(QChar::LineSeparator, u'\n');
    out.replace(u'\n', QStringLiteral("\r\n"));
    return out;
}

QString plainMessage(const QString &documentText, bool addSignature, const QString &signature)
{
    const QString text = withCrLf(documentText);
    return addSignature ? text + QStringLiteral("\r\n") + withCrLf(signature) : text;
}

QString externalBody(const QString &documentText, bool addSignature, const QString &signature)
{
    const QString text = withCrLf(documentText);
    return addSignature ? text + withCrLf(signature) : text;
}

} // namespace mailtext
