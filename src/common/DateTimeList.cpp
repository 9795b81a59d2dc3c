#include "DateTimeList.h"

namespace datetimelist {

QStringList entries(const QDateTime &moment, const QLocale &locale)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // The locale gives one format of each length; the narrow one and the
    // ISO form stand in for the further short formats a desktop offers.
    const QStringList values = {
        locale.toString(date, QLocale::ShortFormat),
        locale.toString(date, QLocale::NarrowFormat),
        date.toString(Qt::ISODate),
        locale.toString(date, QLocale::LongFormat),
        locale.toString(time, QLocale::LongFormat),
        locale.toString(time, QLocale::ShortFormat),
    };
    QStringList out;
    for (const QString &v : values)
        if (!v.isEmpty() && (out.isEmpty() || out.constLast() != v))
            out += v;
    out += locale.toString(date, QLocale::ShortFormat) + u' ' + locale.toString(time, QLocale::ShortFormat);
    out += locale.toString(date, QLocale::LongFormat) + u' ' + locale.toString(time, QLocale::ShortFormat);
    return out;
}

} // namespace datetimelist
