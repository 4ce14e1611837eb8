#include "WeekWords.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>

#include <memory>

namespace {

QString toQString(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

WeekWords weekWordsOf(const QLocale &locale)
{
    WeekWords words{QStringLiteral("week"), QStringLiteral("wk."), QStringLiteral("wk")};
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale icuLocale = icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
    if (U_FAILURE(status))
        return words;
    const std::unique_ptr<icu::DateTimePatternGenerator> names(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status) || !names)
        return words;
    const auto name = [&names](UDateTimePGDisplayWidth width, const QString &fallback) {
        const QString text = toQString(names->getFieldDisplayName(UDATPG_WEEK_OF_YEAR_FIELD, width));
        return text.isEmpty() ? fallback : text;
    };
    words.wide = name(UDATPG_WIDE, words.wide);
    words.abbreviated = name(UDATPG_ABBREVIATED, words.abbreviated);
    words.narrow = name(UDATPG_NARROW, words.narrow);
    return words;
}
