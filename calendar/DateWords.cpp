#include "DateWords.h"

#include <QDateTime>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>

#include <memory>

namespace {

QString toQString(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::Locale icuLocaleOf(const QLocale &locale, UErrorCode &status)
{
    return icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
}

} // namespace

QString monthAndYear(const QLocale &locale, int year, int month)
{
    const QDate date(year, month, 1);
    const QString fallback = locale.standaloneMonthName(month, QLocale::LongFormat) + QLatin1Char(' ') +
                             QString::number(year);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale = icuLocaleOf(locale, status);
    const std::unique_ptr<icu::DateTimePatternGenerator> patterns(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status) || !patterns)
        return fallback;
    const icu::UnicodeString pattern = patterns->getBestPattern(icu::UnicodeString("yMMMM"), status);
    icu::SimpleDateFormat format(pattern, icuLocale, status);
    if (U_FAILURE(status))
        return fallback;
    // Noon UTC of the 1st, formatted in UTC: the same day wherever the user is.
    format.adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    const UDate when = static_cast<UDate>(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    icu::UnicodeString text;
    format.format(when, text);
    return text.isEmpty() ? fallback : toQString(text);
}

QString todayWord(const QLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale = icuLocaleOf(locale, status);
    icu::RelativeDateTimeFormatter format(icuLocale, status);
    if (U_FAILURE(status))
        return QStringLiteral("today");
    icu::UnicodeString text;
    format.format(UDAT_DIRECTION_THIS, UDAT_ABSOLUTE_DAY, text, status);
    return U_FAILURE(status) || text.isEmpty() ? QStringLiteral("today") : toQString(text);
}
