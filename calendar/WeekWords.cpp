/*
 * Reads a locale's week word in three widths from the locale data. Each width the data lacks takes
 * the next wider one, and English words fill in last.
 */
#include "WeekWords.h"

#include "LocaleData.h"

WeekWords weekWordsOf(const QLocale &locale)
{
    return weekWordsOf(LocaleData::icuLocaleOf(locale));
}

WeekWords weekWordsOf(const icu::Locale &locale)
{
    // The display names of the week field.
    QString wide = LocaleData::entry(locale, {"fields", "week", "dn"});
    QString abbreviated = LocaleData::entry(locale, {"fields", "week-short", "dn"});
    QString narrow = LocaleData::entry(locale, {"fields", "week-narrow", "dn"});
    if (abbreviated.isEmpty())
        abbreviated = wide;
    if (narrow.isEmpty())
        narrow = abbreviated;
    // A locale with only a wide word gets that word in all three widths. One with no words at all
    // gets "week", "wk." and "wk".
    return {wide.isEmpty() ? QStringLiteral("week") : wide,
            abbreviated.isEmpty() ? QStringLiteral("wk.") : abbreviated,
            narrow.isEmpty() ? QStringLiteral("wk") : narrow};
}
