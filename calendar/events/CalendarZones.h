#pragma once

#include <QByteArray>
#include <QHash>

struct _icaltimezone;
typedef struct icalcomponent_impl icalcomponent;

// The time zones a calendar file defines (VTIMEZONE), by their TZID, owned here; a zone
// the file names without defining it is looked up among libical's built-in zones.
class CalendarZones {
public:
    CalendarZones() = default;
    ~CalendarZones();
    CalendarZones(const CalendarZones &) = delete;
    CalendarZones &operator=(const CalendarZones &) = delete;

    // Takes the parsed VTIMEZONE; false when it has no TZID.
    bool add(icalcomponent *vtimezone);
    // The zone of a TZID, or null when neither the file nor libical knows it.
    _icaltimezone *find(const QByteArray &tzid) const;

private:
    QHash<QByteArray, _icaltimezone *> m_zones;
};
