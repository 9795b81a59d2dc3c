#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One message as the mail dialog composes it, and the pieces of its
// Internet form that libcurl does not make: the addresses of a recipient
// field, header texts in encoded words when they are not ASCII, the server
// field as an address curl takes.
struct TMailMessage
{
    QString fromName, fromAddress;
    QString to, cc, bcc; // as typed: comma-separated
    QString subject;
    QString body;           // lines as the message field holds them
    QString attachmentPath; // empty: none
};

namespace mailmessage {

// The entries of a comma-separated field, trimmed, empty ones left out.
QStringList entries(const QString &field);
// The bare address of an entry: inside "<...>" when it has them.
QString bareAddress(const QString &entry);

// The greeting's name: the part of the address before the first "@", in
// lower case; empty when there is no "@".
QString userId(const QString &address);

// A header value: as it is when ASCII, else RFC 2047 encoded words (UTF-8,
// base64), each at most 75 characters and never splitting a character.
QByteArray encodedWords(const QString &text);
// "Name <address>" with the name quoted or encoded as it needs.
QByteArray mailbox(const QString &name, const QString &address);
// A recipient field's entries for its header, display names encoded.
QByteArray addressList(const QString &field);

// The body with every line ended by CR LF.
QByteArray bodyBytes(const QString &body);
bool isAscii(const QString &text);

// "host", "host:port", "[v6]:port" → "smtp://host:port" (25 when no port is
// given), or "smtps://" on 465, where TLS starts with the connection. The
// greeting's name goes in the path, as curl takes it. Empty when the field
// names no host.
QString serverUrl(const QString &server, const QString &greetingName);

} // namespace mailmessage
