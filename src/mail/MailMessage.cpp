/*
 * Builds the pieces of an outgoing message's Internet form from the dialog's fields. entries and
 * bareAddress split a recipient field and pull out each address; addressList pairs that with
 * mailbox, which quotes a display name or encodes it through encodedWords. bodyBytes normalizes
 * line ends, and serverUrl turns the server field into a URL for curl carrying the greeting name.
 * The functions keep no state and can be called in any order.
 */
#include "MailMessage.h"

#include <QRegularExpression>
#include <QUrl>

namespace mailmessage {

QStringList entries(const QString &field)
{
    QStringList found;
    for (QString part : field.split(u',')) {
        // A line break would end the command or header it goes into.
        part.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            found << trimmed;
    }
    return found;
}

QString bareAddress(const QString &entry)
{
    // The last pair wins, so "A <x> <b@c>" yields "b@c"; a ">" before the "<", or no brackets at
    // all, falls back to the whole trimmed entry.
    const qsizetype open = entry.lastIndexOf(u'<');
    const qsizetype close = entry.lastIndexOf(u'>');
    if (open >= 0 && close > open)
        return entry.mid(open + 1, close - open - 1).trimmed();
    return entry.trimmed();
}

QString userId(const QString &address)
{
    const qsizetype at = address.indexOf(u'@');
    return at < 0 ? QString() : address.left(at).toLower();
}

bool isAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

QByteArray encodedWords(const QString &text)
{
    // Control characters in a header would end it; a line break becomes a space.
    QString clean = text;
    for (QChar &c : clean)
        if (c.unicode() < 0x20)
            c = u' ';
    if (isAscii(clean))
        return clean.toLatin1();
    // "=?UTF-8?B?" + base64 + "?=" within 75: 45 bytes of UTF-8 make 60.
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < clean.size(); ++i) {
        QString one(clean[i]);
        // A surrogate pair is taken as one unit, so a chunk boundary never falls inside one
        // character's UTF-8 bytes.
        if (clean[i].isHighSurrogate() && i + 1 < clean.size())
            one += clean[++i];
        const QByteArray bytes = one.toUtf8();
        // Example: fifteen three-byte characters fill 45 bytes exactly; the sixteenth starts a new
        // word, joined by CR LF and a space as a folded header line.
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
    }
    flush();
    return out;
}

QByteArray mailbox(const QString &name, const QString &address)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return address.toUtf8();
    QByteArray shown;
    if (!isAscii(trimmed)) {
        shown = encodedWords(trimmed);
    } else {
        // Names made of atom characters and spaces go as they are; anything else, such as a comma
        // or a dot, makes a quoted string with backslash and quote escaped, so A. B becomes "A.
        // B".
        static const QRegularExpression atom(QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~ -]*$"));
        shown = trimmed.toLatin1();
        if (!atom.match(trimmed).hasMatch()) {
            shown.replace('\\', "\\\\");
            shown.replace('"', "\\\"");
            shown = '"' + shown + '"';
        }
    }
    return shown + " <" + address.toUtf8() + '>';
}

QByteArray addressList(const QString &field)
{
    QList<QByteArray> parts;
    for (const QString &entry : entries(field)) {
        const QString address = bareAddress(entry);
        const qsizetype open = entry.lastIndexOf(u'<');
        // open > 0 takes a name only when something stands before the "<"; surrounding quotes are
        // stripped so that mailbox quotes again only when the name needs it.
        QString name = open > 0 ? entry.left(open).trimmed() : QString();
        if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
            name = name.mid(1, name.size() - 2);
        parts << mailbox(name, address);
    }
    return parts.join(", ");
}

QByteArray bodyBytes(const QString &body)
{
    QString text = body;
    // CR LF is folded to LF first so the lone-CR step does not double it; then every LF becomes CR
    // LF, and a non-empty body always ends with one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QStringLiteral("\r\n"));
    if (!text.isEmpty() && !text.endsWith(QStringLiteral("\r\n")))
        text += QStringLiteral("\r\n");
    return text.toUtf8();
}

QString serverUrl(const QString &server, const QString &greetingName)
{
    QString host = server.trimmed();
    int port = 25;
    // A bracketed IPv6 address may be followed only by ":port"; "[::1]:587" gives host "[::1]" and
    // port 587, anything else after "]" gives empty.
    if (host.startsWith(u'[')) {
        const qsizetype close = host.indexOf(u']');
        if (close < 0)
            return QString();
        const QString rest = host.mid(close + 1);
        if (rest.startsWith(u':')) {
            bool ok = false;
            port = rest.mid(1).toInt(&ok);
            if (!ok)
                return QString();
        } else if (!rest.isEmpty()) {
            return QString();
        }
        host = host.left(close + 1);
    } else if (host.count(u':') == 1) {
        bool ok = false;
        port = host.section(u':', 1).toInt(&ok);
        if (!ok)
            return QString();
        host = host.section(u':', 0, 0);
    } else if (host.count(u':') > 1) {
        host = u'[' + host + u']'; // a bare IPv6 address
    }
    // An empty host, a port outside 1 to 65535, or a character that would change the URL's meaning
    // all give empty.
    if (host.isEmpty() || port <= 0 || port > 65535)
        return QString();
    for (const QChar c : host)
        if (c.isSpace() || c == u'/' || c == u'?' || c == u'#' || c == u'@')
            return QString();
    // Only port 465 selects smtps; every other port, 587 included, connects as plain smtp.
    const QString scheme = port == 465 ? QStringLiteral("smtps") : QStringLiteral("smtp");
    // The greeting name is percent-encoded so characters such as "/" stay inside the path curl
    // reads it from.
    return QStringLiteral("%1://%2:%3/%4")
        .arg(scheme, host)
        .arg(port)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(greetingName)));
}

} // namespace mailmessage
