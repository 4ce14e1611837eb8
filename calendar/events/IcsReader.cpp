#include "IcsReader.h"

#include "CalendarZones.h"
#include "IcalTime.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QTime>

#include <libical/ical.h>

#include <algorithm>

namespace {

// One component of the file as text, with the line it begins on.
struct Block {
    qsizetype from = 0;
    qsizetype to = 0;
    int line = 0;
};

QByteArray lineAt(const QByteArray &text, qsizetype from, qsizetype to)
{
    QByteArray line = text.mid(from, to - from);
    while (line.endsWith('\r') || line.endsWith(' ') || line.endsWith('\t'))
        line.chop(1);
    return line.toUpper();
}

// Finds the file's events and time zones without parsing them: lines that are exactly
// BEGIN:VEVENT and END:VEVENT (folded lines never start at the first column with a name).
struct Split {
    bool isCalendar = false;
    std::vector<Block> events;
    std::vector<Block> zones;
    std::vector<CalendarProblem> problems;
};

Split split(const QByteArray &text)
{
    Split found;
    const QByteArray begin = "BEGIN:", end = "END:";
    qsizetype at = 0;
    int line = 0;
    bool seenContent = false;
    enum class Inside { Nothing, Event, Zone } inside = Inside::Nothing;
    Block block;
    while (at < text.size()) {
        qsizetype next = text.indexOf('\n', at);
        if (next < 0)
            next = text.size();
        ++line;
        // Only BEGIN: and END: lines matter here: the others are passed over uncopied.
        const char first = at < next ? text.at(at) : '\0';
        if (seenContent && first != 'B' && first != 'b' && first != 'E' && first != 'e') {
            at = next + 1;
            continue;
        }
        const QByteArray content = lineAt(text, at, next);
        if (!seenContent && !content.isEmpty()) {
            seenContent = true;
            // A byte-order mark may come before the first line.
            found.isCalendar = content == "BEGIN:VCALENDAR" || content == "\xEF\xBB\xBF" "BEGIN:VCALENDAR";
            if (!found.isCalendar)
                return found;
        }
        if (inside == Inside::Nothing) {
            if (content == "BEGIN:VEVENT" || content == "BEGIN:VTIMEZONE") {
                inside = content == "BEGIN:VEVENT" ? Inside::Event : Inside::Zone;
                block = Block{at, 0, line};
            }
        } else if ((inside == Inside::Event && content == "END:VEVENT")
                   || (inside == Inside::Zone && content == "END:VTIMEZONE")) {
            block.to = next;
            (inside == Inside::Event ? found.events : found.zones).push_back(block);
            inside = Inside::Nothing;
        } else if (content == "BEGIN:VEVENT" || content == "BEGIN:VTIMEZONE" || content == "END:VCALENDAR") {
            // The component before was never closed: the file was cut or mangled there.
            found.problems.push_back({block.line, QStringLiteral("the event or time zone that begins here never ends")});
            inside = Inside::Nothing;
            if (content != "END:VCALENDAR") {
                --line;
                continue; // read this line again as a beginning
            }
        }
        at = next + 1;
    }
    if (inside != Inside::Nothing)
        found.problems.push_back({block.line, QStringLiteral("the file ends inside the event or time zone that begins here")});
    return found;
}

QByteArray tzidOf(icalproperty *property)
{
    icalparameter *parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char *tzid = parameter ? icalparameter_get_tzid(parameter) : nullptr;
    return tzid ? QByteArray(tzid) : QByteArray();
}

// A date that is on the calendar (not 30 February: it has no day number) and, for a
// time, one on the clock (a leap second counts).
bool usable(const icaltimetype &time)
{
    return !icaltime_is_null_time(time) && icaltime_is_valid_time(time) && time.year >= 1 && time.year <= 9999
           && QDate::isValid(time.year, time.month, time.day)
           && (time.is_date || QTime::isValid(time.hour, time.minute, std::min(time.second, 59)));
}

using IcalTime::julianDayOf;
using IcalTime::secondsOf;

// A date-time property with its zone, or nothing.
struct ZonedTime {
    icaltimetype time = icaltime_null_time();
    icaltimezone *zone = nullptr;
    bool found = false;
};

ZonedTime zonedTime(icalproperty *property, icaltimetype time, const CalendarZones &zones)
{
    ZonedTime zoned;
    if (!property || !usable(time))
        return zoned;
    zoned.time = time;
    zoned.found = true;
    if (!time.is_date && !icaltime_is_utc(time))
        zoned.zone = zones.find(tzidOf(property));
    return zoned;
}

QString textOf(icalcomponent *event, icalproperty_kind kind)
{
    icalproperty *property = icalcomponent_get_first_property(event, kind);
    icalvalue *value = property ? icalproperty_get_value(property) : nullptr;
    if (!value)
        return QString();
    // Text values come back with their escapes undone; any other kind as written.
    const char *text = icalvalue_isa(value) == ICAL_TEXT_VALUE ? icalvalue_get_text(value) : icalvalue_as_ical_string(value);
    return text ? QString::fromUtf8(text).simplified() : QString();
}

// Whether a line of an event holds a property the calendar never uses, by its name (the
// text before the first ':' or ';'): notes, people, stamps of when it was written, the
// writer's own X- properties. Parsing them, their dates above all, is most of libical's
// work on a file a calendar program wrote, so they are left out before it parses.
bool unusedProperty(const char *line, qsizetype length)
{
    static const QByteArrayView unused[] = {"DESCRIPTION", "DTSTAMP",  "CREATED",    "LAST-MODIFIED", "SEQUENCE",
                                            "ATTENDEE",    "ORGANIZER", "TRANSP",    "CLASS",         "PRIORITY",
                                            "CATEGORIES",  "ATTACH",    "CONTACT",   "COMMENT",       "URL",
                                            "GEO"};
    qsizetype end = 0;
    while (end < length && line[end] != ':' && line[end] != ';')
        ++end;
    const QByteArrayView name(line, end);
    if (end == length)
        return false; // not a property at all: libical says what is wrong with it
    if (name.size() > 2 && qstrnicmp(name.data(), "X-", 2) == 0)
        return true;
    return std::any_of(std::begin(unused), std::end(unused),
                       [&](QByteArrayView known) {
                           return name.size() == known.size() && name.compare(known, Qt::CaseInsensitive) == 0;
                       });
}

// The text of one event for libical, without the properties the calendar never uses
// and without its alarms. Lines keep their places in the file for what is reported.
QByteArray usedPart(const QByteArray &text, qsizetype from, qsizetype to)
{
    QByteArray part;
    part.reserve(to - from + 1);
    bool skipping = false, inAlarm = false;
    for (qsizetype at = from; at < to;) {
        qsizetype next = text.indexOf('\n', at);
        if (next < 0 || next > to)
            next = to;
        const char *line = text.constData() + at;
        const qsizetype length = next - at;
        // A folded line goes with the one it continues.
        if (length > 0 && (line[0] == ' ' || line[0] == '\t')) {
            if (!skipping)
                part.append(line, length).append('\n');
            at = next + 1;
            continue;
        }
        const char first = length > 0 ? static_cast<char>(line[0] | 0x20) : '\0';
        const QByteArray content = first == 'b' || first == 'e' ? lineAt(text, at, next) : QByteArray();
        if (content == "BEGIN:VALARM")
            inAlarm = true;
        skipping = inAlarm || unusedProperty(line, length);
        if (content == "END:VALARM")
            inAlarm = false;
        if (!skipping)
            part.append(line, length).append('\n');
        at = next + 1;
    }
    return part;
}

// The first parse error libical noted inside the component, if any.
QString parseError(icalcomponent *component)
{
    icalproperty *error = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY);
    if (!error)
        return QString();
    const char *text = icalproperty_get_xlicerror(error);
    return text ? QString::fromUtf8(text).simplified() : QStringLiteral("a line that is not iCalendar");
}

} // namespace

struct IcsReader::State {
    QByteArray text;
    Split parts;
    std::shared_ptr<CalendarZones> zones = std::make_shared<CalendarZones>();
    size_t nextEvent = 0;
    CalendarRead result;
    // Occurrences replaced on their own, by the UID of their repeating event.
    QHash<QByteArray, std::vector<qint64>> replaced;
    QHash<QByteArray, std::vector<qint64>> replacedDays;
    // Where each repeating event is in the result, by UID.
    QHash<QByteArray, size_t> repeating;
    bool finished = false;

    void readZones();
    void readEvent(const Block &block);
    void finish();
};

void IcsReader::State::readZones()
{
    for (const Block &block : parts.zones) {
        const QByteArray part = text.mid(block.from, block.to - block.from);
        icalcomponent *component = icalcomponent_new_from_string(part.constData());
        if (!component || icalcomponent_isa(component) != ICAL_VTIMEZONE_COMPONENT || !zones->add(component)) {
            if (component && icalcomponent_isa(component) != ICAL_VTIMEZONE_COMPONENT)
                icalcomponent_free(component);
            result.problems.push_back({block.line, QStringLiteral("a time zone without a name")});
        }
    }
}

void IcsReader::State::readEvent(const Block &block)
{
    const QByteArray part = usedPart(text, block.from, block.to);
    icalcomponent *event = icalcomponent_new_from_string(part.constData());
    if (!event)
        return result.problems.push_back({block.line, QStringLiteral("an event that cannot be read")});
    if (icalcomponent_isa(event) != ICAL_VEVENT_COMPONENT) {
        icalcomponent_free(event);
        return result.problems.push_back({block.line, QStringLiteral("an event that cannot be read")});
    }
    const auto done = [&](const QString &problem) {
        if (!problem.isEmpty())
            result.problems.push_back({block.line, problem});
        icalcomponent_free(event);
    };
    const QString error = parseError(event);

    icalproperty *startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    const ZonedTime start =
        zonedTime(startProperty, startProperty ? icalproperty_get_dtstart(startProperty) : icaltime_null_time(), *zones);
    if (!start.found)
        return done(error.isEmpty() ? QStringLiteral("an event without a start") : error);

    icalproperty *uidProperty = icalcomponent_get_first_property(event, ICAL_UID_PROPERTY);
    const char *uidText = uidProperty ? icalproperty_get_uid(uidProperty) : nullptr;
    const QByteArray uid(uidText ? uidText : "");

    const bool allDay = start.time.is_date;
    const auto unitsOf = [&](const icaltimetype &time, icaltimezone *zone) {
        return allDay ? julianDayOf(time) : secondsOf(time, zone);
    };

    // An occurrence of a repeating event moved or cancelled on its own.
    icalproperty *recurrenceId = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
    if (recurrenceId && !uid.isEmpty()) {
        const ZonedTime replacedStart = zonedTime(recurrenceId, icalproperty_get_recurrenceid(recurrenceId), *zones);
        if (replacedStart.found) {
            if (replacedStart.time.is_date && !allDay)
                replacedDays[uid].push_back(julianDayOf(replacedStart.time));
            else
                replaced[uid].push_back(unitsOf(replacedStart.time, replacedStart.zone));
        }
    }
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
        return done(error);

    CalendarEvent read;
    read.title = textOf(event, ICAL_SUMMARY_PROPERTY);
    read.location = textOf(event, ICAL_LOCATION_PROPERTY);
    read.allDay = allDay;
    read.line = block.line;
    read.start = unitsOf(start.time, start.zone);

    icalproperty *endProperty = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
    icalproperty *durationProperty = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY);
    const ZonedTime end =
        zonedTime(endProperty, endProperty ? icalproperty_get_dtend(endProperty) : icaltime_null_time(), *zones);
    if (end.found && end.time.is_date == start.time.is_date) {
        read.end = unitsOf(end.time, end.zone);
    } else if (durationProperty) {
        const icaldurationtype duration = icalproperty_get_duration(durationProperty);
        const qint64 seconds = icaldurationtype_is_bad_duration(duration) ? 0 : icaldurationtype_as_int(duration);
        read.end = read.start + (allDay ? seconds / 86400 : seconds);
    } else {
        read.end = read.start + (allDay ? 1 : 0);
    }
    // An end before the start is a slip of the writer: the event keeps its start alone.
    if (read.end < read.start || (allDay && read.end == read.start))
        read.end = read.start + (allDay ? 1 : 0);

    icalproperty *rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    icalproperty *rdate = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
    if ((rule || rdate) && !recurrenceId) {
        auto recurrence = std::make_shared<Recurrence>();
        if (rule) {
            const char *ruleText = icalproperty_get_value_as_string(rule);
            recurrence->rule = ruleText ? QByteArray(ruleText) : QByteArray();
        }
        icaltimetype wall = start.time;
        wall.zone = nullptr;
        const char *wallText = icaltime_as_ical_string(wall);
        recurrence->wallStart = wallText ? QByteArray(wallText) : QByteArray();
        recurrence->zone = start.zone;
        recurrence->zones = zones;
        for (icalproperty *added = rdate; added;
             added = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype value = icalproperty_get_rdate(added);
            const icaltimetype time = icaltime_is_null_time(value.time) ? value.period.start : value.time;
            const ZonedTime zoned = zonedTime(added, time, *zones);
            if (zoned.found && zoned.time.is_date == allDay)
                recurrence->added.push_back(unitsOf(zoned.time, zoned.zone));
        }
        for (icalproperty *excluded = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); excluded;
             excluded = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
            const ZonedTime zoned = zonedTime(excluded, icalproperty_get_exdate(excluded), *zones);
            if (!zoned.found)
                continue;
            if (zoned.time.is_date && !allDay)
                recurrence->excludedDays.push_back(julianDayOf(zoned.time));
            else
                recurrence->excluded.push_back(unitsOf(zoned.time, zoned.zone));
        }
        read.recurrence = recurrence;
        if (!uid.isEmpty())
            repeating.insert(uid, result.events.size());
    }
    result.events.push_back(std::move(read));
    done(error);
}

void IcsReader::State::finish()
{
    // The occurrences replaced on their own leave their repeating event.
    for (auto at = repeating.cbegin(); at != repeating.cend(); ++at) {
        const auto moved = replaced.constFind(at.key());
        const auto movedDays = replacedDays.constFind(at.key());
        if (moved == replaced.cend() && movedDays == replacedDays.cend())
            continue;
        CalendarEvent &event = result.events[at.value()];
        auto recurrence = std::make_shared<Recurrence>(*event.recurrence);
        if (moved != replaced.cend())
            recurrence->excluded.insert(recurrence->excluded.end(), moved->begin(), moved->end());
        if (movedDays != replacedDays.cend())
            recurrence->excludedDays.insert(recurrence->excludedDays.end(), movedDays->begin(), movedDays->end());
        event.recurrence = recurrence;
    }
    std::sort(result.problems.begin(), result.problems.end(),
              [](const CalendarProblem &a, const CalendarProblem &b) { return a.line < b.line; });
    text.clear();
    finished = true;
}

IcsReader::IcsReader(QByteArray text)
    : m_state(std::make_unique<State>())
{
    // A failed call into libical reports back; it must never end the program.
    icalerror_set_errors_are_fatal(0);
    if (text.size() > LargestFile) {
        m_state->result.problems.push_back({1, QStringLiteral("a file too large to be a calendar")});
        m_state->finished = true;
        return;
    }
    m_state->text = std::move(text);
    m_state->parts = split(m_state->text);
    if (!m_state->parts.isCalendar) {
        m_state->result.problems.push_back({1, QStringLiteral("not an iCalendar file")});
        m_state->finished = true;
        return;
    }
    m_state->result.problems = m_state->parts.problems;
    m_state->readZones();
}

IcsReader::~IcsReader() = default;

bool IcsReader::readSome(int events)
{
    State &state = *m_state;
    if (state.finished)
        return true;
    for (int n = 0; n < events && state.nextEvent < state.parts.events.size(); ++n)
        state.readEvent(state.parts.events[state.nextEvent++]);
    if (state.nextEvent >= state.parts.events.size())
        state.finish();
    return state.finished;
}

bool IcsReader::done() const
{
    return m_state->finished;
}

CalendarRead IcsReader::take()
{
    return std::move(m_state->result);
}

CalendarRead IcsReader::read(const QByteArray &text)
{
    IcsReader reader(text);
    while (!reader.readSome(1000)) {
    }
    return reader.take();
}
