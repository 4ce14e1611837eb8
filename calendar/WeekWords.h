#pragma once

#include <QLocale>
#include <QString>

#include <unicode/locid.h>

// A locale's words for a week, as calendars label a column of week numbers, taken from
// the Unicode locale data through ICU (which Qt itself uses): wide ("week"), abbreviated
// ("wk.") and narrow ("wk") in English. A width the data lacks takes the next wider one;
// where the data has none the English words stand in.
struct WeekWords {
    QString wide;
    QString abbreviated;
    QString narrow;
};

WeekWords weekWordsOf(const QLocale &locale);
WeekWords weekWordsOf(const icu::Locale &locale);
