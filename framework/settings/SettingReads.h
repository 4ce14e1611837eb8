#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

// Typed reads over the text a setting holds. They never fail: anything that does not
// fit gives the caller's default. `stored` is empty when the key does not exist.
namespace SettingReads {

// The locale-aware numeric test: spaces, an optional sign (spaces may follow it),
// digits with thousands separators and at most one decimal separator, an optional
// exponent, spaces. Gives the value, or nothing when the text is not a number.
std::optional<double> parseNumber(const QString &text, const QLocale &locale);

// The leading number of a text, read with "." as the decimal point, blanks ignored.
double leadingNumber(const QString &text);

QString readString(const std::optional<QString> &stored, const QString &defaultValue,
                   std::int16_t lengthLimit, bool trim);

std::int16_t readInt(const std::optional<QString> &stored, std::int16_t defaultValue,
                     std::int16_t lowest, std::int16_t highest, const QLocale &locale);

bool readBool(const std::optional<QString> &stored, bool defaultValue, const QLocale &locale);

} // namespace SettingReads
