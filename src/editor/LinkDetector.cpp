#include "LinkDetector.h"

#include <QRegularExpression>

namespace linkdetect {

namespace {

// The links inside [from, to) of the text.
QList<Link> findIn(QStringView text, qsizetype from, qsizetype to)
{
    // A scheme and its address, or an address that starts with "www.";
    // trailing punctuation belongs to the sentence, not to the link.
    static const QRegularExpression re(
        QStringLiteral("(?:(?:https?|ftp|file|news|gopher|telnet|nntp|wais|prospero)://|mailto:|www\\.)"
                       "[^\\s<>\"]*[^\\s<>\".,;:!?)\\]'}]"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QList<Link> links;
    for (auto it = re.globalMatch(text.mid(from, to - from)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype start = from + m.capturedStart();
        // "www." inside a longer word is no link.
        if (start > 0 && text.at(start - 1).isLetterOrNumber())
            continue;
        links << Link{int(start), int(m.capturedLength())};
    }
    return links;
}

} // namespace

QList<Link> find(QStringView text)
{
    return findIn(text, 0, text.size());
}

QList<Link> find(QStringView text, qsizetype from, qsizetype to)
{
    // A link holds no white space: the search starts and ends at white space
    // near the range, within reach.
    constexpr qsizetype reach = kReach;
    qsizetype a = qBound<qsizetype>(0, from, text.size()), z = qBound<qsizetype>(a, to, text.size());
    const qsizetype first = qMax<qsizetype>(0, a - reach), last = qMin(text.size(), z + reach);
    while (a > first && !text.at(a - 1).isSpace())
        --a;
    while (z < last && !text.at(z).isSpace())
        ++z;
    QList<Link> links;
    for (const Link &l : findIn(text, a, z))
        if (l.start < to && l.start + l.length > from)
            links << l;
    return links;
}

Link at(QStringView text, int offset)
{
    for (const Link &l : find(text, offset, offset + 1))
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
