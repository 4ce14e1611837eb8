// A calendar file as people's calendars look after some years of use, made up in code
// with a fixed seed: mostly single timed events spread over 2022-2029, some all-day and
// some across several days, about 5% repeating weekly, monthly or yearly (a few with
// dates left out or occurrences moved), some in a zone the file defines, some in a zone
// it only names, the rest in UTC or floating; titles, places and notes of everyday
// lengths, and the properties calendar programs write beside them.
#pragma once

#include <QByteArray>
#include <QList>

#include <random>

namespace CalendarFile {

inline QByteArray generate(int events, unsigned seed = 2026)
{
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto chance = [&](int percent) { return pick(100) < percent; };
    const QList<QByteArray> verbs = {"Meeting", "Call", "Lunch", "Review", "Dentist", "Workshop", "Planning",
                                     "Interview", "Training", "Coffee", "Dinner", "Visit", "Check-in", "Demo"};
    const QList<QByteArray> topics = {"with the design team", "about the budget", "for the spring release",
                                      "with Alex and Sam", "on the new office", "Q3 numbers", "quarterly goals",
                                      "at the school", "hiring plan", "customer feedback", "travel bookings",
                                      "the migration", "", ""};
    const QList<QByteArray> places = {"Room 4.12\\, second floor", "Conference Room B / Online",
                                      "Caf\xC3\xA9 am Markt", "Main Street 12\\, Springfield", "Online",
                                      "Big hall", "Dr. Weber's practice\\, Lindenallee 3", "Station forecourt"};
    const QByteArray note = "Agenda: last week's open points\\, what changed since\\, and who does what next. "
                            "Join online if you cannot come in person; the link is in the invitation.";

    QByteArray text;
    text.reserve(events * 420);
    text += "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//Calendar 5.1//EN\r\nCALSCALE:GREGORIAN\r\n"
            "X-WR-CALNAME:Personal\r\n"
            "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nX-LIC-LOCATION:Europe/Berlin\r\n"
            "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\nDTSTART:19700329T020000\r\n"
            "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
            "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nDTSTART:19701025T030000\r\n"
            "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

    const auto date = [](int year, int month, int day) {
        return QByteArray::number(year) + QByteArray::number(month).rightJustified(2, '0')
               + QByteArray::number(day).rightJustified(2, '0');
    };
    const auto time = [](int hour, int minute) {
        return "T" + QByteArray::number(hour).rightJustified(2, '0') + QByteArray::number(minute).rightJustified(2, '0') + "00";
    };
    for (int n = 0; n < events; ++n) {
        const int year = 2022 + pick(8), month = 1 + pick(12), day = 1 + pick(24);
        const int hour = 7 + pick(12), minute = pick(4) * 15;
        const QByteArray uid = "event-" + QByteArray::number(n) + "-" + QByteArray::number(random(), 16) + "@example.com";
        text += "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20251201T101500Z\r\nCREATED:20210101T120000Z\r\n"
                "LAST-MODIFIED:20251201T101500Z\r\nSEQUENCE:" + QByteArray::number(pick(3)) + "\r\n";
        QByteArray title = verbs[pick(verbs.size())];
        const QByteArray &topic = topics[pick(topics.size())];
        if (!topic.isEmpty())
            title += " " + topic;
        text += "SUMMARY:" + title + "\r\n";
        if (chance(40))
            text += "LOCATION:" + places[pick(places.size())] + "\r\n";
        if (chance(30))
            text += "DESCRIPTION:" + note.left(60 + pick(note.size() - 60)) + "\r\n";

        const int kind = pick(100);
        QByteArray zone, zoneParameter;
        if (kind < 10) {
            // All-day, now and then over a few days.
            text += "DTSTART;VALUE=DATE:" + date(year, month, day) + "\r\n";
            text += "DTEND;VALUE=DATE:" + date(year, month, day + (chance(20) ? 2 + pick(3) : 1)) + "\r\n";
            text += "TRANSP:TRANSPARENT\r\n";
        } else {
            const int zoneKind = pick(100);
            if (zoneKind < 25)
                zoneParameter = ";TZID=Europe/Berlin";
            else if (zoneKind < 30)
                zoneParameter = ";TZID=America/New_York";
            const QByteArray utc = zoneKind >= 30 && zoneKind < 80 ? "Z" : "";
            const int length = 30 + pick(6) * 15;
            const int endHour = hour + (minute + length) / 60, endMinute = (minute + length) % 60;
            text += "DTSTART" + zoneParameter + ":" + date(year, month, day) + time(hour, minute) + utc + "\r\n";
            text += "DTEND" + zoneParameter + ":" + date(year, month, day) + time(endHour, endMinute) + utc + "\r\n";
        }
        if (chance(5)) {
            static const char *const rules[] = {"FREQ=WEEKLY", "FREQ=WEEKLY;BYDAY=MO,WE", "FREQ=WEEKLY;INTERVAL=2",
                                                "FREQ=MONTHLY;BYDAY=2TU", "FREQ=MONTHLY", "FREQ=YEARLY",
                                                "FREQ=WEEKLY;UNTIL=20301231T235959Z", "FREQ=DAILY;COUNT=10"};
            text += QByteArray("RRULE:") + rules[pick(8)] + "\r\n";
            if (chance(30) && kind >= 10)
                text += "EXDATE" + zoneParameter + ":" + date(year + 1, month, day) + time(hour, minute) + "\r\n";
        }
        if (chance(20))
            text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
        text += "END:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    return text;
}

} // namespace CalendarFile
