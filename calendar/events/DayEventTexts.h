#pragma once

#include "MonthEvents.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <vector>

// What a day's events look like in its tool tip and what a screen reader hears of them.
namespace DayEventTexts {

// A tool tip shows this many events, then "and N more".
inline constexpr int MostShown = 8;

// One event's line: start time (none for all-day), title, and location where there is one.
QString eventLine(const QLocale &locale, const DayEvent &event);

// The date in the locale's long form, then one line per event in the day's order.
QString dayTip(const QLocale &locale, const QDate &date, const std::vector<DayEvent> &events);

// What follows the day's name for a screen reader: ", Christmas Day, 1 event"; nothing
// for a day without events.
QString spokenEvents(const QLocale &locale, const std::vector<DayEvent> &events);

} // namespace DayEventTexts
