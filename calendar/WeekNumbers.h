#pragma once

#include <array>

// The week numbers shown beside the calendar's rows. Pure arithmetic on Gregorian dates,
// no Qt.
//
// A row of the grid runs for seven days from the chosen first day of the week (1 = Sunday
// ... 7 = Saturday). It is numbered with the ISO 8601 week that holds four or more of its
// days: with Monday first that is the row's own ISO week; with another first day the row
// straddles two ISO weeks and takes the one holding most of it, so every row gets one
// number and it agrees with ISO wherever the row and an ISO week mostly overlap.
namespace WeekNumbers {

constexpr int Rows = 6;

// The ISO 8601 week (1 to 53) of a valid date, year 2 or later.
int isoWeek(int year, int month, int day);

// The number of the row that holds a valid date, with weeks starting on firstWeekday.
int weekOfRow(int year, int month, int day, int firstWeekday);

// The number beside each of the six rows of a month's grid, top row first; 0 for a row
// that holds no day of the month (it stays empty).
std::array<int, Rows> monthRows(int year, int month, int firstWeekday);

} // namespace WeekNumbers
