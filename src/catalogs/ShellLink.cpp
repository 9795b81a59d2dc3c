#include "ShellLink.h"

#include <QRegularExpression>

bool TShellLink::matchesMask(const QString &fileName, const QString &mask)
{
    if (mask.trimmed().isEmpty())
        return true;
    const QStringList masks = mask.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString one : masks) {
        one = one.trimmed();
        if (one.isEmpty())
            continue;
        // As on the desktop the program came from, "*.*" means every file,
        // also one without a dot in its name.
        if (one == QLatin1String("*.*") || one == QLatin1String("*"))
            return true;
        // Only "*" and "?" are wild, as in the masks users know; brackets
        // and the rest stand for themselves.
        QString pattern = QRegularExpression::escape(one);
        pattern.replace(QLatin1String("\\*"), QLatin1String(".*")).replace(QLatin1String("\\?"), QLatin1String("."));
        const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(fileName).hasMatch())
            return true;
    }
    return false;
}
