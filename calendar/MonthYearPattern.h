#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Writes a month and year by a date pattern of the Unicode locale data, as ICU's date
// formatter would for a date in that month: "MMMM y" gives "March 2026", "y年M月" gives
// "2026年3月", "LLLL 'de' y" gives "março de 2026". y is the year (yy its last two digits,
// more letters pad it with zeros); M is the month inside a date and L the month standing
// alone: one or two letters its number, three its abbreviated name, four its full name,
// five its narrow name. Text between single quotes is kept as it is; two single quotes
// make one.
namespace MonthYearPattern {

enum class Context { Format, StandAlone };
enum class Width { Abbreviated, Wide, Narrow };

// The locale's name of the month in that context and width.
using MonthName = std::function<QString(Context, Width)>;

// digits: the locale's ten digits, zero first ("0".."9" when empty). Nothing where the
// pattern has a field other than the year and the month.
std::optional<QString> fill(const QString &pattern, int year, int month, const MonthName &monthName,
                            const QStringList &digits);

} // namespace MonthYearPattern
