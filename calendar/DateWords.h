#pragma once

#include <QLocale>
#include <QString>

// A locale's words for the calendar as a screen reader speaks them, from the Unicode
// locale data through ICU: the month and year in the locale's order ("March 2026",
// "2026年3月"), and the word for today ("today", "heute").
QString monthAndYear(const QLocale &locale, int year, int month);
QString todayWord(const QLocale &locale);
