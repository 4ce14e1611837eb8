/*
 * Turns a day's events into the lines of its tool tip and the phrase a screen reader hears. Both
 * use the same capped event lines, so at most MostShown events are named and any others are only
 * counted.
 */
#include "DayEventTexts.h"

#include <QRegularExpression>

namespace DayEventTexts {

QString eventLine(const QLocale &locale, const DayEvent &event)
{
    QString line = event.title.isEmpty() ? QStringLiteral("(no title)") : event.title;
    if (!event.location.isEmpty())
        line += QStringLiteral(", ") + event.location;
    if (!event.allDay && event.start.isValid()) {
        // The locale's short form without seconds, which some locales' short form has.
        QString format = locale.timeFormat(QLocale::ShortFormat);
        // Drops the seconds field with its separator: "HH:mm:ss" becomes "HH:mm", and "h.mm.s"
        // becomes "h.mm".
        format.remove(QRegularExpression(QStringLiteral("[.:]ss?")));
        line = locale.toString(event.start, format) + QLatin1Char(' ') + line;
    }
    return line;
}

static QStringList shownLines(const QLocale &locale, const std::vector<DayEvent> &events)
{
    QStringList lines;
    for (size_t i = 0; i < events.size() && i < MostShown; ++i)
        lines << eventLine(locale, events[i]);
    // With 10 events, 8 lines are shown, then "and 2 more".
    if (events.size() > MostShown)
        lines << QStringLiteral("and %1 more").arg(events.size() - MostShown);
    return lines;
}

QString dayTip(const QLocale &locale, const QDate &date, const std::vector<DayEvent> &events)
{
    QStringList lines{locale.toString(date, QLocale::LongFormat)};
    lines << shownLines(locale, events);
    return lines.join(QLatin1Char('\n'));
}

QString spokenEvents(const QLocale &locale, const std::vector<DayEvent> &events)
{
    if (events.empty())
        return QString();
    QStringList parts = shownLines(locale, events);
    // The count covers all events, not only those named.
    parts << (events.size() == 1 ? QStringLiteral("1 event") : QStringLiteral("%1 events").arg(events.size()));
    return QStringLiteral(", ") + parts.join(QStringLiteral(", "));
}

} // namespace DayEventTexts
