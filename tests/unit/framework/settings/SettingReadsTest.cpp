/*
 * Tests the SettingReads helpers that turn a stored setting, which may be absent, into a usable
 * value. readInt reads a locale-formatted number, rounds half to even and clamps it into the
 * range. It falls back to the default when the text is no number or the rounded value leaves 16
 * bits. readBool accepts yes/no words and numbers, and readString trims spaces on request and
 * gives the default for text that is too long. Every case uses the C locale unless it names the
 * German one.
 */
#include "SettingReads.h"

#include <gtest/gtest.h>

#include <optional>

using namespace SettingReads;

namespace {

const QLocale c(QLocale::C);
const QLocale german(QLocale::German, QLocale::Germany);

std::optional<QString> text(const char *s) { return QString::fromUtf8(s); }
const std::optional<QString> missing;

struct IntCase {
    const char *name;
    std::optional<QString> stored;
    std::int16_t def, lo, hi;
    std::int16_t expected;
};

TEST(SettingReads, IntegersRoundClampAndFallBack)
{
    // A value outside the range but inside 16 bits is clamped (300 gives 255), while 40000 gives
    // the default. 32767.5 rounds to even, 32768, which no longer fits and so gives the default,
    // whereas -32768.5 rounds to -32768 and is kept.
    const IntCase cases[] = {
        {"in range", text("65"), 7, 0, 255, 65},
        {"above the range clamps", text("300"), 65, 0, 255, 255},
        {"below the range clamps", text("-5"), 65, 0, 255, 0},
        {"beyond 16 bits gives the default", text("40000"), 65, 0, 255, 65},
        {"letters give the default", text("abc"), 65, 0, 255, 65},
        {"missing gives the default", missing, 2, 1, 7, 2},
        {"empty gives the default", text(""), 2, 1, 7, 2},
        {"default is returned unclamped", text("x"), 99, 1, 7, 99},
        {"half goes down to even", text("12.5"), 0, 0, 255, 12},
        {"half goes up to even", text("13.5"), 0, 0, 255, 14},
        {"weekday clamps to 7", text("9"), 2, 1, 7, 7},
        {"spaces and sign", text("  -  3 "), 0, -10, 10, -3},
        {"thousands separator", text("1,000"), 0, 0, 32767, 1000},
        {"exponent", text("1E2"), 0, 0, 255, 100},
        {"32767 is the upper edge, in range", text("32767"), 7, -32768, 32767, 32767},
        {"32767.5 rounds out of range", text("32767.5"), 7, -32768, 32767, 7},
        {"-32768.5 rounds to even, in range", text("-32768.5"), 7, -32768, 32767, -32768},
        {"two decimal points", text("1.2.3"), 5, 0, 255, 5},
        {"bare sign", text("-"), 5, 0, 255, 5},
        {"exponent without digits", text("1E"), 5, 0, 255, 5},
        {"hexadecimal is not a number here", text("0x10"), 5, 0, 255, 5},
    };
    for (const IntCase &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readInt(row.stored, row.def, row.lo, row.hi, c), row.expected);
    }
}

TEST(SettingReads, IntegersUseTheLocaleDecimalSeparator)
{
    // In the German locale the comma is the decimal point and the period groups thousands, so 12,5
    // rounds to 12, 13,5 to 14, and 1.000 reads as 1000.
    EXPECT_EQ(readInt(text("12,5"), 0, 0, 255, german), 12);
    EXPECT_EQ(readInt(text("13,5"), 0, 0, 255, german), 14);
    EXPECT_EQ(readInt(text("1.000"), 0, 0, 32767, german), 1000);
}

struct BoolCase {
    const char *name;
    std::optional<QString> stored;
    bool def;
    bool expected;
};

TEST(SettingReads, YesNoWordsAndNumbers)
{
    // Words match regardless of case and surrounding spaces. Any number counts as true unless it
    // is zero, so -0 and 0.0 are false while -1 and 2 are true; + and - count as yes and no.
    const BoolCase cases[] = {
        {"yes in capitals with spaces", text(" YES "), false, true},
        {"unknown word gives the default", text("maybe"), true, true},
        {"unknown word gives the default (false)", text("maybe"), false, false},
        {"digit zero", text("0"), true, false},
        {"zero with decimals", text("0.0"), true, false},
        {"minus zero", text("-0"), true, false},
        {"one", text("1"), false, true},
        {"minus one", text("-1"), false, true},
        {"two", text("2"), false, true},
        {"True as written", text("True"), false, true},
        {"False as written", text("False"), true, false},
        {"on", text("on"), false, true},
        {"off", text("off"), true, false},
        {"t", text("t"), false, true},
        {"f", text("F"), true, false},
        {"plus", text("+"), false, true},
        {"minus", text("-"), true, false},
        {"ok", text("Ok"), false, true},
        {"y", text("y"), false, true},
        {"n", text("n"), true, false},
        {"no", text("No"), true, false},
        {"empty gives the default", text(""), true, true},
        {"missing gives the default", missing, false, false},
    };
    for (const BoolCase &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readBool(row.stored, row.def, c), row.expected);
    }
}

TEST(SettingReads, YesNoNumberValueIsReadWithAPeriod)
{
    // "0,5" is a number in a comma locale, but its leading number read with a period is 0.
    EXPECT_FALSE(readBool(text("0,5"), true, german));
    EXPECT_TRUE(readBool(text("0.5"), false, c));
}

TEST(SettingReads, StringsTrimAndLimit)
{
    // 501 characters exceed the 500 limit, which gives the default when trimming is off but is cut
    // to 500 when it is on.
    const QString long501(501, QLatin1Char('x'));
    EXPECT_EQ(readString(missing, "Arial", 255, false), "Arial");
    EXPECT_EQ(readString(text(""), "Arial", 255, false), "") << "an empty value is not a missing one";
    EXPECT_EQ(readString(long501, "", 500, false), "") << "too long without trimming gives the default";
    EXPECT_EQ(readString(long501, "", 500, true), QString(500, QLatin1Char('x')));
    EXPECT_EQ(readString(text("  a b  "), "", 10, true), "a b");
    EXPECT_EQ(readString(text("  a b  "), "", 10, false), "  a b  ");
    EXPECT_EQ(readString(text("\tab\t"), "", 10, true), "\tab\t") << "only spaces are trimmed";
    // A limit of 0 still caps the length: 32767 characters are kept, and 32768 fall back to the
    // default.
    EXPECT_EQ(readString(QString(32767, QLatin1Char('y')), "d", 0, false).size(), 32767);
    EXPECT_EQ(readString(QString(32768, QLatin1Char('y')), "d", 0, false), "d");
}

} // namespace
