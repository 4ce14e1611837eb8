/*
 * Turns a setting's stored text into strings, 16-bit integers and booleans. parseNumber is the
 * strict locale-aware test; leadingNumber reads leniently with "." as the decimal point. readInt
 * rounds, range-checks and clamps the parsed value; readBool uses parseNumber only to decide that
 * a text is numeric and takes its truth from leadingNumber.
 */
#include "SettingReads.h"

#include "TrimSpaces.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace SettingReads {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

std::optional<double> parseNumber(const QString &text, const QLocale &locale)
{
    // With a German locale "1.234,5" becomes "1234.5" in plain.
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const QString body = trimSpaces(text);

    std::string plain; // the number rewritten for strtod in the C locale
    qsizetype i = 0;
    const qsizetype n = body.size();
    if (i < n && (body.at(i) == QLatin1Char('+') || body.at(i) == QLatin1Char('-'))) {
        if (body.at(i) == QLatin1Char('-'))
            plain += '-';
        ++i;
        while (i < n && body.at(i) == QLatin1Char(' '))
            ++i;
    }
    bool sawDigit = false;
    bool sawDecimal = false;
    while (i < n) {
        const QChar c = body.at(i);
        if (isDigit(c)) {
            plain += static_cast<char>(c.unicode());
            sawDigit = true;
            ++i;
        } else if (!decimal.isEmpty() && !sawDecimal && body.mid(i, decimal.size()) == decimal) {
            plain += '.';
            sawDecimal = true;
            i += decimal.size();
        } else if (!group.isEmpty() && !sawDecimal && body.mid(i, group.size()) == group) {
            i += group.size();
        } else {
            break;
        }
    }
    if (!sawDigit)
        return std::nullopt;
    if (i < n && (body.at(i) == QLatin1Char('e') || body.at(i) == QLatin1Char('E'))) {
        plain += 'e';
        ++i;
        if (i < n && (body.at(i) == QLatin1Char('+') || body.at(i) == QLatin1Char('-'))) {
            plain += static_cast<char>(body.at(i).unicode());
            ++i;
        }
        bool expDigit = false;
        while (i < n && isDigit(body.at(i))) {
            plain += static_cast<char>(body.at(i).unicode());
            expDigit = true;
            ++i;
        }
        // An "e" must be followed by digits: "1e" and "1e+" give nothing.
        if (!expDigit)
            return std::nullopt;
    }
    // Any text left over, such as "12abc", makes the whole text no number.
    if (i != n)
        return std::nullopt;
    return std::strtod(plain.c_str(), nullptr);
}

// Blanks are dropped anywhere, so "1 000.5x" gives 1000.5; an empty or non-numeric text gives 0.
double leadingNumber(const QString &text)
{
    std::string compact;
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        if (c.unicode() > 127)
            break;
        compact += static_cast<char>(c.unicode());
    }
    // strtod would also take hexadecimal, "inf" and "nan"; only plain decimals count here.
    std::size_t end = 0;
    if (end < compact.size() && (compact[end] == '+' || compact[end] == '-'))
        ++end;
    // Dots are taken in any number; strtod stops at the second, so "1.2.3" gives 1.2.
    while (end < compact.size() && (std::isdigit(static_cast<unsigned char>(compact[end])) || compact[end] == '.'))
        ++end;
    if (end < compact.size() && (compact[end] == 'e' || compact[end] == 'E')) {
        std::size_t exp = end + 1;
        if (exp < compact.size() && (compact[exp] == '+' || compact[exp] == '-'))
            ++exp;
        if (exp < compact.size() && std::isdigit(static_cast<unsigned char>(compact[exp]))) {
            while (exp < compact.size() && std::isdigit(static_cast<unsigned char>(compact[exp])))
                ++exp;
            end = exp;
        }
    }
    return std::strtod(compact.substr(0, end).c_str(), nullptr);
}

QString readString(const std::optional<QString> &stored, const QString &defaultValue,
                   std::int16_t lengthLimit, bool trim)
{
    if (!stored)
        return defaultValue;
    const QString text = trim ? trimSpaces(*stored) : *stored;
    // A limit of zero or less means 32767; "abcd" with limit 3 gives "abc" when trimming and the
    // default otherwise.
    const qsizetype limit = lengthLimit > 0 ? lengthLimit : 32767;
    if (text.size() <= limit)
        return text;
    return trim ? text.left(limit) : defaultValue;
}

std::int16_t readInt(const std::optional<QString> &stored, std::int16_t defaultValue,
                     std::int16_t lowest, std::int16_t highest, const QLocale &locale)
{
    // A missing key reads as empty text, which parseNumber refuses, giving the default.
    const std::optional<double> number = parseNumber(stored.value_or(QString()), locale);
    if (!number)
        return defaultValue;
    // Halves go to the even neighbour, as the default floating-point rounding does.
    const double rounded = std::nearbyint(*number);
    // 2.5 rounds to 2 and 3.5 to 4; 40000 or the infinity from "1e999" gives the default; 500 with
    // highest 100 gives 100.
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        return defaultValue;
    auto value = static_cast<std::int16_t>(rounded);
    if (value < lowest)
        value = lowest;
    if (value > highest)
        value = highest;
    return value;
}

bool readBool(const std::optional<QString> &stored, bool defaultValue, const QLocale &locale)
{
    const QString text = stored.value_or(QString());
    // A numeric text is true when its value is non-zero: "0" and "0.0" give false, "3" gives true.
    if (parseNumber(text, locale))
        return leadingNumber(text) != 0.0;
    // Words match after trimming and lower-casing, so " YES " is true; any other word gives the
    // default.
    const QString word = trimSpaces(text).toLower();
    static const QStringList yes = {"on", "yes", "true", "y", "t", "+", "ok"};
    static const QStringList no = {"off", "no", "false", "n", "f", "-"};
    if (yes.contains(word))
        return true;
    if (no.contains(word))
        return false;
    return defaultValue;
}

} // namespace SettingReads
