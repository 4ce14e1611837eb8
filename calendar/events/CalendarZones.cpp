#include "CalendarZones.h"

#include <libical/ical.h>

CalendarZones::~CalendarZones()
{
    for (icaltimezone *zone : std::as_const(m_zones))
        icaltimezone_free(zone, 1);
}

bool CalendarZones::add(icalcomponent *vtimezone)
{
    icaltimezone *zone = icaltimezone_new();
    if (!icaltimezone_set_component(zone, vtimezone)) {
        icaltimezone_free(zone, 1);
        icalcomponent_free(vtimezone);
        return false;
    }
    const char *tzid = icaltimezone_get_tzid(zone);
    const QByteArray key(tzid ? tzid : "");
    if (key.isEmpty() || m_zones.contains(key)) {
        icaltimezone_free(zone, 1);
        return !key.isEmpty();
    }
    m_zones.insert(key, zone);
    return true;
}

_icaltimezone *CalendarZones::find(const QByteArray &tzid) const
{
    if (icaltimezone *zone = m_zones.value(tzid))
        return zone;
    if (tzid.isEmpty())
        return nullptr;
    // Files often name an Olson zone ("Europe/Berlin") and leave its definition out.
    if (icaltimezone *zone = icaltimezone_get_builtin_timezone(tzid.constData()))
        return zone;
    return icaltimezone_get_builtin_timezone_from_tzid(tzid.constData());
}
