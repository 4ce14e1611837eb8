#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// The calendar's day cursor and what a screen reader is told of a day: plain rules on
// dates and the locale's words, no widgets.
namespace DayCursor {

enum class Key { Left, Right, Up, Down, MonthStart, MonthEnd };

// Where the cursor goes from a date: Left and Right by a day, Up and Down by a week (into
// the month before or after where the step leads there), MonthStart and MonthEnd to the
// first and last day of its month. It never leaves 1 January 1900 to 31 December 2100.
QDate after(const QDate &from, Key key);

// The cursor's day in another month: the same day number, or that month's last day when
// it is shorter.
int dayIn(int day, int year, int month);

// A day cell's name: the date in full in the locale's long form, and for today the
// locale's word for it after a comma ("Wednesday, 18 March 2026, today").
QString dayName(const QLocale &locale, const QDate &date, bool isToday, const QString &todayWord);

} // namespace DayCursor
