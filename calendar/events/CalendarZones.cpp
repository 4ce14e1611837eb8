#include "CalendarZones.h"

#include <libical/ical.h>

#include <vector>

namespace {

// libical works out a zone's changes from each of its rules' first onset up to a few
// years from now and keeps every one of them in memory, without a limit: a rule that
// changes the zone every second would take hours and gigabytes, and one whose BY parts
// never match has it look at every moment up to the year 2582. A zone's rule changes it
// once or twice a year, the same every year: only a yearly rule with no more than a few
// changes in each of its first years is kept; any other is dropped (its onset alone
// stays).
constexpr int YearsLookedAt = 4;
constexpr int MostChangesPerYear = 3;

bool changesOnlyAFewTimesAYear(icalproperty *property, icaltimetype onset)
{
    icalrecurrencetype rule = icalproperty_get_rrule(property);
    if (rule.freq != ICAL_YEARLY_RECURRENCE || icaltime_is_null_time(onset))
        return false;
    // The iterator looks no further than the years looked at.
    icaltimetype end = onset;
    end.year += YearsLookedAt;
    if (icaltime_is_null_time(rule.until) || rule.until.year > end.year)
        rule.until = end;
    icalrecur_iterator *steps = icalrecur_iterator_new(rule, onset);
    if (!steps)
        return false;
    bool tame = false;
    for (int step = 0; step <= YearsLookedAt * MostChangesPerYear; ++step) {
        if (icaltime_is_null_time(icalrecur_iterator_next(steps))) {
            tame = true;
            break;
        }
    }
    icalrecur_iterator_free(steps);
    return tame;
}

void dropRulesThatChangeTooOften(icalcomponent *vtimezone)
{
    for (icalcomponent *observance = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); observance;
         observance = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        icalproperty *start = icalcomponent_get_first_property(observance, ICAL_DTSTART_PROPERTY);
        const icaltimetype onset = start ? icalproperty_get_dtstart(start) : icaltime_null_time();
        std::vector<icalproperty *> wild;
        for (icalproperty *rule = icalcomponent_get_first_property(observance, ICAL_RRULE_PROPERTY); rule;
             rule = icalcomponent_get_next_property(observance, ICAL_RRULE_PROPERTY))
            if (!changesOnlyAFewTimesAYear(rule, onset))
                wild.push_back(rule);
        for (icalproperty *rule : wild) {
            icalcomponent_remove_property(observance, rule);
            icalproperty_free(rule);
        }
    }
}

} // namespace

CalendarZones::~CalendarZones()
{
    for (icaltimezone *zone : std::as_const(m_zones))
        icaltimezone_free(zone, 1);
}

bool CalendarZones::add(icalcomponent *vtimezone)
{
    dropRulesThatChangeTooOften(vtimezone);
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
