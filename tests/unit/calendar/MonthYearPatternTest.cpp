/*
 * Checks fill, which turns a date pattern into text for one year and month. Year and month letters
 * become numbers or month names, and quoted text comes through as written. Any field fill cannot
 * fill, such as a day or an era, makes it return no value. Month names come from a naming
 * callback, here taggedName, whose output shows which context and width the pattern asked for. The
 * last argument gives the digits to write numbers in; with an empty list the plain digits appear,
 * as the first test expects.
 */
#include "MonthYearPattern.h"

#include <gtest/gtest.h>

using namespace MonthYearPattern;

// Google Test finds PrintTo by argument-dependent lookup, so defining it in QString's namespace
// makes failed expectations print QStrings as quoted text instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Names that tell the context and width apart: "M4" is March's full name inside a date,
// "L3" its abbreviated name standing alone.
QString taggedName(Context context, Width width)
{
    // The Format context gets M and the other context gets L, the same letters the pattern used,
    // so an expected "L4" proves the standalone wide name was asked for.
    const QString letter = context == Context::Format ? QStringLiteral("M") : QStringLiteral("L");
    switch (width) {
    case Width::Abbreviated: return letter + QStringLiteral("3");
    case Width::Wide: return letter + QStringLiteral("4");
    case Width::Narrow: return letter + QStringLiteral("5");
    }
    // Reached only for a Width outside the three cases, which would give an empty name.
    return {};
}

} // namespace

TEST(MonthYearPattern, FillsYearAndMonthFieldsAndKeepsQuotedText)
{
    const struct {
        const char *name, *pattern;
        int year, month;
        const char *expected; // nullptr: the pattern cannot be filled
    } table[] = {
        {"month inside a date, then year", "MMMM y", 2026, 3, "M4 2026"},
        {"month standing alone", "LLLL y", 2026, 3, "L4 2026"},
        {"abbreviated and narrow names", "MMM LLL MMMMM LLLLL", 2026, 3, "M3 L3 M5 L5"},
        {"numeric month, one and two digits", "y年M月 MM L LL", 2026, 3, "2026年3月 03 3 03"},
        {"two-digit year", "yy", 2005, 1, "05"},
        {"padded year", "yyyy/yyyyy", 999, 1, "0999/00999"},
        {"quoted words are not fields", "LLLL 'de' y", 1900, 12, "L4 de 1900"},
        {"quoted text holding pattern letters", "y 'MMMM y' M", 2026, 3, "2026 MMMM y 3"},
        {"two quotes make one, inside and outside quotes", "y('e')'ko' MMMM ''y'' 'it''s'", 2026, 3,
         "2026(e)ko M4 '2026' it's"},
        {"punctuation and spaces kept", "y. 'g'. MMMM,", 2026, 3, "2026. g. M4,"},
        {"a day field cannot be filled", "d MMMM y", 2026, 3, nullptr},
        {"an era cannot be filled", "G y", 2026, 3, nullptr},
        {"six month letters name no form", "MMMMMM y", 2026, 3, nullptr},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        const std::optional<QString> text =
            fill(QString::fromUtf8(row.pattern), row.year, row.month, taggedName, QStringList());
        if (!row.expected) {
            // Printing whatever fill produced shows the text it made when it should have refused.
            EXPECT_FALSE(text.has_value()) << text.value_or(QString()).toStdString();
            continue;
        }
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, QString::fromUtf8(row.expected));
    }
}

TEST(MonthYearPattern, WritesNumbersInTheLocalesDigits)
{
    // Splitting on an empty separator with SkipEmptyParts gives one string per character; the size
    // check matters because later expectations take digit n from entry n.
    const QStringList arabicIndic = QString::fromUtf8("٠١٢٣٤٥٦٧٨٩").split(QString(), Qt::SkipEmptyParts);
    ASSERT_EQ(arabicIndic.size(), 10);
    // MM pads month 7 to digits 0 and 7, and 2026 is written digit by digit, each ASCII digit
    // swapped for the entry at its value.
    EXPECT_EQ(fill(QStringLiteral("MM/y"), 2026, 7, taggedName, arabicIndic), QString::fromUtf8("٠٧/٢٠٢٦"));
    // Digits outside the Basic Multilingual Plane, two UTF-16 units each.
    QStringList adlam;
    // These ten consecutive code points make adlam[n] digit n; each is a surrogate pair, so the
    // expectation only holds if whole digit strings are inserted.
    for (char32_t digit = 0x1E950; digit <= 0x1E959; ++digit)
        adlam << QString::fromUcs4(&digit, 1);
    EXPECT_EQ(fill(QStringLiteral("y"), 2026, 1, taggedName, adlam),
              adlam[2] + adlam[0] + adlam[2] + adlam[6]);
}
