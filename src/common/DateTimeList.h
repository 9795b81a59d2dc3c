#pragma once

#include <QDateTime>
#include <QLocale>
#include <QStringList>

// The ways a moment can be written in a locale, as the Date and Time dialog
// offers them: the short date formats, the long ones, the time formats, a
// value never twice in a row; then the short date with the short time and the
// long date with the short time.
namespace datetimelist {

QStringList entries(const QDateTime &moment, const QLocale &locale = QLocale());

} // namespace datetimelist
