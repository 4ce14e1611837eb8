/*
 * Walks a date pattern from left to right. Quoted text and any character that is not a letter are
 * copied as they stand, and each run of one repeated letter becomes the year or the month it
 * stands for. Any other letter makes the whole fill fail. Numbers go through number(), which pads
 * them with zeros and then swaps each ASCII digit for the locale's digit.
 */
#include "MonthYearPattern.h"

namespace MonthYearPattern {

namespace {

QString number(int value, int minimumDigits, const QStringList &digits)
{
    // For example, 7 padded to two digits is "07". Each character then indexes digits by its
    // distance from '0'.
    QString text = QString::number(value).rightJustified(minimumDigits, QLatin1Char('0'));
    if (digits.size() != 10)
        return text;
    QString local;
    for (const QChar digit : text)
        local += digits[digit.unicode() - '0'];
    return local;
}

bool isPatternLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

std::optional<QString> fill(const QString &pattern, int year, int month, const MonthName &monthName,
                            const QStringList &digits)
{
    const QChar quote = QLatin1Char('\'');
    QString text;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == quote) {
            // Two quotes in a row give one quote, inside or outside quoted text, and leave quoting
            // as it was.
            if (i + 1 < pattern.size() && pattern[i + 1] == quote) {
                text += quote;
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        if (quoted || !isPatternLetter(c)) {
            text += c;
            ++i;
            continue;
        }
        qsizetype count = 1;
        while (i + count < pattern.size() && pattern[i + count] == c)
            ++count;
        i += count;
        if (c == QLatin1Char('y')) {
            // For the year 2026, "yy" gives "26", "y" gives "2026" and "yyyyy" gives "02026".
            text += count == 2 ? number(year % 100, 2, digits) : number(year, int(count), digits);
        } else if (c == QLatin1Char('M') || c == QLatin1Char('L')) {
            const Context context = c == QLatin1Char('M') ? Context::Format : Context::StandAlone;
            switch (count) {
            case 1: case 2: text += number(month, int(count), digits); break;
            case 3: text += monthName(context, Width::Abbreviated); break;
            case 4: text += monthName(context, Width::Wide); break;
            case 5: text += monthName(context, Width::Narrow); break;
            // Six or more M or L letters have no meaning here.
            default: return std::nullopt;
            }
        } else {
            // Letters such as d or E return nothing, so the caller can tell that this pattern
            // cannot be used for a month and year.
            return std::nullopt;
        }
    }
    return text;
}

} // namespace MonthYearPattern
