/*
 * Hands a message to xdg-email. available and compose both look the program up on PATH, and
 * compose refuses a body whose UTF-8 form is over the limit before starting anything. arguments
 * always begins with --utf8 and adds --body or --attach only when that value is given.
 */
#include "ExternalMailer.h"

#include <QProcess>
#include <QStandardPaths>

namespace externalmailer {

QStringList arguments(const QString &body, const QString &attachmentPath)
{
    QStringList args{QStringLiteral("--utf8")};
    if (!body.isEmpty())
        args << QStringLiteral("--body") << body;
    if (!attachmentPath.isEmpty())
        args << QStringLiteral("--attach") << attachmentPath;
    return args;
}

bool available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty();
}

Result compose(const QString &body, const QString &attachmentPath)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return Result::Missing;
    if (body.toUtf8().size() > kMaxBodyBytes)
        return Result::TooLong;
    return QProcess::startDetached(program, arguments(body, attachmentPath)) ? Result::Started : Result::Failed;
}

} // namespace externalmailer
