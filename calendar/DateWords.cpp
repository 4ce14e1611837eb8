/*
 * Builds the spoken month-and-year and today words from ICU locale data, with plain fallbacks for
 * when that data has nothing. The QLocale overloads convert to an ICU locale and substitute Qt's
 * own month name or the English "today" when the ICU overloads return an empty string.
 */
#include "DateWords.h"

#include "LocaleData.h"
#include "MonthYearPattern.h"

namespace {

const char *contextKey(MonthYearPattern::Context context)
{
    // Every context other than Format reads the stand-alone month names.
    return context == MonthYearPattern::Context::Format ? "format" : "stand-alone";
}

const char *widthKey(MonthYearPattern::Width width)
{
    switch (width) {
    case MonthYearPattern::Width::Abbreviated: return "abbreviated";
    case MonthYearPattern::Width::Narrow: return "narrow";
    case MonthYearPattern::Width::Wide: break;
    }
    return "wide";
}

} // namespace

QString monthAndYear(const QLocale &locale, int year, int month)
{
    const QString text = monthAndYear(LocaleData::icuLocaleOf(locale), year, month);
    // Without an ICU pattern the text is Qt's long stand-alone month name, a space and the year,
    // such as "March 2026".
    return !text.isEmpty() ? text
                           : locale.standaloneMonthName(month, QLocale::LongFormat) + QLatin1Char(' ') +
                                 QString::number(year);
}

QString monthAndYear(const icu::Locale &locale, int year, int month)
{
    // The locale's own pattern for a month and year, read alone rather than through a
    // pattern generator.
    const QString pattern = LocaleData::entry(locale, {"calendar", "gregorian", "availableFormats", "yMMMM"});
    // An empty answer makes the QLocale overload use its fallback.
    if (pattern.isEmpty())
        return {};
    const auto monthName = [&locale, month](MonthYearPattern::Context context, MonthYearPattern::Width width) {
        // The locale's month names are indexed from zero, so March (3) reads entry 2.
        return LocaleData::entry(locale, {"calendar", "gregorian", "monthNames", contextKey(context), widthKey(width)},
                                 month - 1);
    };
    // An unfillable pattern also gives an empty string.
    return MonthYearPattern::fill(pattern, year, month, monthName, LocaleData::digits(locale)).value_or(QString());
}

QString todayWord(const QLocale &locale)
{
    const QString word = todayWord(LocaleData::icuLocaleOf(locale));
    return word.isEmpty() ? QStringLiteral("today") : word;
}

QString todayWord(const icu::Locale &locale)
{
    // The relative name of the day with offset 0.
    return LocaleData::entry(locale, {"fields", "day", "relative", "0"});
}
