#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <unicode/locid.h>

#include <initializer_list>
#include <optional>

// Single entries of the Unicode locale data, read straight from ICU's resource tables
// along the locale's chain of fallbacks (en_GB, en_001, en, root), as ICU's own
// formatters find them. Reading an entry touches a few pages of ICU's data file; a
// formatter loads every pattern and name of its kind when it is made, which costs a tool
// that wants three words several megabytes of memory.
namespace LocaleData {

icu::Locale icuLocaleOf(const QLocale &locale);

// The string at a path of keys ("fields", "week", "dn"), or at an index of the array
// there; empty where the data has none.
QString entry(const icu::Locale &locale, std::initializer_list<const char *> path);
QString entry(const icu::Locale &locale, std::initializer_list<const char *> path, int index);

// The ten digits, zero first, of the locale's usual numbering system; empty for the
// ASCII digits.
QStringList digits(const icu::Locale &locale);

} // namespace LocaleData
