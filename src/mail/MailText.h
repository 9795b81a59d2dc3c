#pragma once

#include <QString>

// The texts the mail commands compose around the document.
namespace mailtext {

// The name of the document written for sending: sealed when it has a
// passphrase, rich text otherwise.
QString temporaryName(bool sealed);

// The message field in attachment mode: the file's name, an empty line,
// and ten spaces before the sender's name and address.
QString attachmentMessage(const QString &attachmentPath, const QString &name, const QString &address);

// The message field in plain text mode: the document's text, and the
// signature on one more line when it is to be added.
QString plainMessage(const QString &documentText, bool addSignature, const QString &signature);

// The body handed to the desktop's mail program: the signature follows the
// text directly.
QString externalBody(const QString &documentText, bool addSignature, const QString &signature);

// Paragraph ends as CR LF.
QString withCrLf(const QString &text);

} // namespace mailtext
