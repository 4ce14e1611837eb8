#pragma once

#include <QtGlobal>

#include <libical/ical.h>

// Between libical's times and the seconds and days the calendar counts in.
namespace IcalTime {

// A time as seconds since the epoch: in UTC when it says so, else in its zone, else (a
// floating time) in the user's own local time.
qint64 secondsOf(const icaltimetype &time, icaltimezone *zone);

// The wall-clock time in a zone (or the user's local time for none) of a moment.
icaltimetype wallTimeOf(qint64 seconds, icaltimezone *zone);

qint64 julianDayOf(const icaltimetype &time);
icaltimetype dateOf(qint64 julianDay);

} // namespace IcalTime
