#include "DateWords.h"
#include "WeekWords.h"

#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uloc.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// The calendar reads its words from single entries of ICU's locale data. ICU's own
// formatters, which load whole sets of patterns and names, are the reference: for every
// locale ICU has, the words must be the ones they give.
namespace {

QString toQString(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// What ICU's date formatter writes for the month, by the pattern ICU's generator finds
// for a month and year, in the Gregorian calendar the panel shows.
QString formattedByIcu(const icu::Locale &locale, const icu::UnicodeString &pattern, int year, int month)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(pattern, locale, status);
    format.adoptCalendar(new icu::GregorianCalendar(icu::TimeZone::getGMT()->clone(), locale, status));
    icu::GregorianCalendar when(icu::TimeZone::getGMT()->clone(), status);
    when.clear();
    when.set(year, month - 1, 15, 12, 0);
    icu::UnicodeString text;
    format.format(when.getTime(status), text);
    EXPECT_TRUE(U_SUCCESS(status));
    return toQString(text);
}

} // namespace

TEST(CalendarWords, EveryLocaleGetsTheWordsIcusFormattersGive)
{
    // Every locale, and a few that choose their digits.
    std::vector<std::string> ids{"ar@numbers=latn", "en@numbers=arab", "th@numbers=thai"};
    for (int32_t i = 0; i < uloc_countAvailable(); ++i)
        ids.emplace_back(uloc_getAvailable(i));
    int compared = 0;
    for (const std::string &id : ids) {
        SCOPED_TRACE(id);
        const icu::Locale locale(id.c_str());
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale gregorian(locale);
        gregorian.setKeywordValue("calendar", "gregorian", status);
        const std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(gregorian, status));
        ASSERT_TRUE(U_SUCCESS(status));
        const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("yMMMM"), status);
        for (const auto &[year, month] : {std::pair{2026, 3}, {1900, 1}, {2100, 12}, {2009, 9}})
            EXPECT_EQ(monthAndYear(locale, year, month), formattedByIcu(locale, pattern, year, month))
                << year << "-" << month;

        const WeekWords week = weekWordsOf(locale);
        EXPECT_EQ(week.wide, toQString(generator->getFieldDisplayName(UDATPG_WEEK_OF_YEAR_FIELD, UDATPG_WIDE)));
        EXPECT_EQ(week.abbreviated,
                  toQString(generator->getFieldDisplayName(UDATPG_WEEK_OF_YEAR_FIELD, UDATPG_ABBREVIATED)));
        EXPECT_EQ(week.narrow, toQString(generator->getFieldDisplayName(UDATPG_WEEK_OF_YEAR_FIELD, UDATPG_NARROW)));

        icu::RelativeDateTimeFormatter relative(locale, status);
        icu::UnicodeString today;
        relative.format(UDAT_DIRECTION_THIS, UDAT_ABSOLUTE_DAY, today, status);
        EXPECT_EQ(todayWord(locale), toQString(today));
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

TEST(CalendarWords, MonthAndYearAreGregorianWhereTheLocalePrefersAnotherCalendar)
{
    // Thai, Persian and Saudi users' own calendars would name another year or month than
    // the panel's Gregorian one.
    const struct {
        const char *locale, *expected;
    } table[] = {
        {"th", "ธันวาคม 2026"},
        {"fa", "دسامبر ۲۰۲۶"},
        {"ar-SA", "ديسمبر ٢٠٢٦"},
        {"en-US", "December 2026"},
        {"zh-CN", "2026年12月"},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.locale);
        EXPECT_EQ(monthAndYear(QLocale(QString::fromLatin1(row.locale)), 2026, 12), QString::fromUtf8(row.expected));
    }
}

TEST(CalendarWords, QtLocalesReachTheirOwnWords)
{
    EXPECT_EQ(monthAndYear(QLocale(QStringLiteral("de_DE")), 2026, 3), QString::fromUtf8("März 2026"));
    EXPECT_EQ(monthAndYear(QLocale(QStringLiteral("ru_RU")), 2026, 3), QString::fromUtf8("март 2026\u202fг."));
    EXPECT_EQ(todayWord(QLocale(QStringLiteral("de_DE"))), QStringLiteral("heute"));
    const WeekWords french = weekWordsOf(QLocale(QStringLiteral("fr_FR")));
    EXPECT_EQ(french.wide, QStringLiteral("semaine"));
    EXPECT_EQ(french.abbreviated, QStringLiteral("sem."));
}
