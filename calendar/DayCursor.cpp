/*
 * Applies the cursor keys to a date within the years the calendar shows, and names a day for a
 * screen reader.
 */
#include "DayCursor.h"

#include "MonthLayout.h"

#include <algorithm>

namespace DayCursor {

QDate after(const QDate &from, Key key)
{
    QDate next = from;
    switch (key) {
    case Key::Left: next = from.addDays(-1); break;
    case Key::Right: next = from.addDays(1); break;
    case Key::Up: next = from.addDays(-7); break;
    case Key::Down: next = from.addDays(7); break;
    case Key::MonthStart: next = QDate(from.year(), from.month(), 1); break;
    case Key::MonthEnd: next = QDate(from.year(), from.month(), from.daysInMonth()); break;
    }
    const QDate first(MonthLayout::FirstYear, 1, 1);
    const QDate last(MonthLayout::LastYear, 12, 31);
    // Stepping out of range stops at the edge: Left from 1 January 1900 stays on 1 January 1900.
    return std::clamp(next, first, last);
}

int dayIn(int day, int year, int month)
{
    // Day 31 in February 2024 becomes 29.
    return std::clamp(day, 1, MonthLayout::daysInMonth(year, month));
}

QString dayName(const QLocale &locale, const QDate &date, bool isToday, const QString &todayWord)
{
    const QString full = locale.toString(date, QLocale::LongFormat);
    // The today word follows the full date only for today's cell.
    return isToday ? full + QStringLiteral(", ") + todayWord : full;
}

} // namespace DayCursor
