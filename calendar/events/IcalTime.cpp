/*
 * Converts between libical times and the calendar's units: seconds since the Unix epoch for timed
 * events, and Julian day numbers for all-day ones. With a zone, libical does the conversion;
 * without one, Qt's local time stands in.
 */
#include "IcalTime.h"

#include <QDateTime>

namespace IcalTime {

namespace {
// Subtracted so that days count from the Unix epoch: the day after it gives 86400 seconds before
// the clock time is added.
constexpr qint64 UnixEpochJulianDay = 2440588; // 1 January 1970
}

qint64 secondsOf(const icaltimetype &time, icaltimezone *zone)
{
    // UTC has no changes to look up: the seconds are counted straight from the date.
    if (icaltime_is_utc(time))
        return (QDate(time.year, time.month, time.day).toJulianDay() - UnixEpochJulianDay) * 86400
               + time.hour * 3600 + time.minute * 60 + time.second;
    if (zone)
        return icaltime_as_timet_with_zone(time, zone);
    return QDateTime(QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second))
        .toSecsSinceEpoch();
}

icaltimetype wallTimeOf(qint64 seconds, icaltimezone *zone)
{
    if (zone)
        return icaltime_from_timet_with_zone(static_cast<time_t>(seconds), 0, zone);
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds);
    icaltimetype wall = icaltime_null_time();
    wall.year = local.date().year();
    wall.month = local.date().month();
    wall.day = local.date().day();
    wall.hour = local.time().hour();
    wall.minute = local.time().minute();
    wall.second = local.time().second();
    return wall;
}

qint64 julianDayOf(const icaltimetype &time)
{
    return QDate(time.year, time.month, time.day).toJulianDay();
}

icaltimetype dateOf(qint64 julianDay)
{
    const QDate date = QDate::fromJulianDay(julianDay);
    // Starts from a date-only value, so callers get an all-day time with no clock part.
    icaltimetype day = icaltime_null_date();
    day.year = date.year();
    day.month = date.month();
    day.day = date.day();
    return day;
}

} // namespace IcalTime
