#pragma once

#include <QString>
#include <QStringList>

// The desktop's own mail program, reached through xdg-email: it opens a
// new message with the body or the attachment filled in, and the user
// completes and sends it there.
namespace externalmailer {

// The longest body handed over: it travels as one argument of a command,
// which the system limits.
constexpr qsizetype kMaxBodyBytes = 100 * 1024;

// The arguments for a message with that body or that attachment.
QStringList arguments(const QString &body, const QString &attachmentPath);

// Whether there is an xdg-email on PATH.
bool available();

enum class Result { Started, Missing, TooLong, Failed };
// Starts xdg-email found on PATH and does not wait for it. Missing when
// there is no xdg-email.
Result compose(const QString &body, const QString &attachmentPath);

} // namespace externalmailer
