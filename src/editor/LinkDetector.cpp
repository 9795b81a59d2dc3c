#include "LinkDetector.h"

#include <QRegularExpression>

namespace linkdetect {

QList<Link> find(QStringView text)
{
    // A scheme and its address, or an address that starts with "www.";
    // trailing punctuation belongs to the sentence, not to the link.
    static const QRegularExpression re(
        QStringLiteral("(?:(?:https?|ftp|file|news|gopher|telnet|nntp|wais|prospero)://|mailto:|www\\.)"
                       "[^\\s<>\"]*[^\\s<>\".,;:!?)\\]'}]"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QList<Link> links;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype start = m.capturedStart();
        // "www." inside a longer word is no link.
        if (start > 0 && text.at(start - 1).isLetterOrNumber())
            continue;
        links << Link{int(start), int(m.capturedLength())};
    }
    return links;
}

Link at(QStringView text, int offset)
{
    for (const Link &l : find(text))
        if (offset >= l.start && offset < l.start + l.length)
            return l;
    return Link{};
}

QUrl urlFor(const QString &link)
{
    if (link.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + link, QUrl::TolerantMode);
    return QUrl(link, QUrl::TolerantMode);
}

} // namespace linkdetect
