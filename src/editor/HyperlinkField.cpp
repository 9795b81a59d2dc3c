#include "HyperlinkField.h"

namespace hyperlinkfield {

namespace {

QByteArray rtfText(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else {
            // Signed 16-bit, as RTF readers expect, with "?" for those that cannot.
            out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
        }
    }
    return out;
}

} // namespace

QByteArray rtf(const QString &text, const QString &location)
{
    QString argument = location;
    argument.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return "{\\rtf1{\\colortbl ;\\red0\\green0\\blue255;}{\\field{\\*\\fldinst{HYPERLINK \"" + rtfText(argument)
           + "\" }}{\\fldrslt{\\cf1 " + rtfText(text) + "}}}}";
}

QString fileLocation(const QString &path)
{
    QString location = path;
    location.replace(u'\\', u'/').replace(u' ', QLatin1String("%20"));
    // A path of this system starts with its own "/", which makes the third.
    return (location.startsWith(u'/') ? QStringLiteral("file://") : QStringLiteral("file:///")) + location;
}

} // namespace hyperlinkfield
