#pragma once

#include <QLocale>
#include <QString>

#include <unicode/locid.h>

// A locale's words for the calendar as a screen reader speaks them, from the Unicode
// locale data through ICU: the month and year in the locale's order ("March 2026",
// "2026年3月"), always of the Gregorian calendar the panel shows, and the word for today
// ("today", "heute").
QString monthAndYear(const QLocale &locale, int year, int month);
QString todayWord(const QLocale &locale);

// The same for a locale as ICU names it.
QString monthAndYear(const icu::Locale &locale, int year, int month);
QString todayWord(const icu::Locale &locale);
