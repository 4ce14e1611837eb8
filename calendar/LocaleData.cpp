#include "LocaleData.h"

#include <unicode/numsys.h>
#include <unicode/resbund.h>

#include <memory>

namespace LocaleData {

namespace {

QString toQString(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// The resource at the path, each key looked up in the locale and then in the locales it
// falls back to (ICU's resource-bundle fallback, aliases followed).
std::optional<icu::ResourceBundle> resourceAt(const icu::Locale &locale, std::initializer_list<const char *> path)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::ResourceBundle bundle(nullptr, locale, status);
    for (const char *key : path) {
        if (U_FAILURE(status))
            return std::nullopt;
        bundle = bundle.getWithFallback(key, status);
    }
    if (U_FAILURE(status))
        return std::nullopt;
    return bundle;
}

} // namespace

icu::Locale icuLocaleOf(const QLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale icuLocale = icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
    return U_FAILURE(status) ? icu::Locale::getRoot() : icuLocale;
}

QString entry(const icu::Locale &locale, std::initializer_list<const char *> path)
{
    const std::optional<icu::ResourceBundle> resource = resourceAt(locale, path);
    if (!resource)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = resource->getString(status);
    return U_FAILURE(status) ? QString() : toQString(text);
}

QString entry(const icu::Locale &locale, std::initializer_list<const char *> path, int index)
{
    const std::optional<icu::ResourceBundle> resource = resourceAt(locale, path);
    if (!resource)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = resource->getStringEx(index, status);
    return U_FAILURE(status) ? QString() : toQString(text);
}

QStringList digits(const icu::Locale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    // Most locales write the ASCII digits; ICU's numbering systems are read only for the
    // others, or where the locale names one of its own ("ar@numbers=latn").
    const bool chosen = locale.getKeywordValue("numbers", nullptr, 0, status) > 0;
    status = U_ZERO_ERROR;
    if (!chosen && entry(locale, {"NumberElements", "default"}) == QLatin1String("latn"))
        return {};
    const std::unique_ptr<icu::NumberingSystem> system(icu::NumberingSystem::createInstance(locale, status));
    if (U_FAILURE(status) || !system || system->isAlgorithmic() || system->getRadix() != 10)
        return {};
    const icu::UnicodeString description = system->getDescription();
    QStringList result;
    for (int32_t i = 0; i < description.length(); i = description.moveIndex32(i, 1)) {
        const UChar32 digit = description.char32At(i);
        result << QString::fromUcs4(reinterpret_cast<const char32_t *>(&digit), 1);
    }
    return result.size() == 10 ? result : QStringList();
}

} // namespace LocaleData
