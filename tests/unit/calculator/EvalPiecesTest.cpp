// The evaluator's pieces: keyword search, operand scans, reading and writing values,
// whole-number conversions.

#include "DerivedMaths.h"
#include "Eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Eval;

namespace {

// ---- Operand scans against the plain definition ------------------------------------------
// The evaluator finds operands in one pass; these reference scans try every candidate,
// exactly as the rule reads, so random texts catch any difference.

std::u32string_view trimLeft(std::u32string_view s)
{
    // Only U+0020 is trimmed; no other character counts as a space in these scans.
    while (!s.empty() && s.front() == U' ')
        s.remove_prefix(1);
    return s;
}
std::u32string_view trimRight(std::u32string_view s)
{
    while (!s.empty() && s.back() == U' ')
        s.remove_suffix(1);
    return s;
}
// Only + and -; BoundMinus is not listed, so the reference scans let it lead an operand from any
// position.
bool isSign(char32_t c) { return c == U'+' || c == U'-'; }
// Upper-case A to F only, in line with ReadValue rejecting "&h1F".
bool isHexDigit(char32_t c) { return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'F'); }

// Would a piece starting at i split a hexadecimal number (the 9E+7 of &H9E+7)?
bool insideHexNumber(std::u32string_view t, std::size_t i)
{
    // Only a piece that starts on a decimal digit can cut such a number.
    if (i >= t.size() || !(t[i] >= U'0' && t[i] <= U'9'))
        return false;
    std::size_t j = i;
    // Walk back to the first digit of the run of hexadecimal digits that i lies in.
    while (j > 0 && isHexDigit(t[j - 1]))
        --j;
    // For "&H9E+7" at i = 2 the run starts at 2 with "&H" just before it, so true; at i = 5, the
    // 7, the run starts at 5 after "E+", so false.
    return j >= 2 && t[j - 2] == U'&' && t[j - 1] == U'H';
}

// The operator sits at index op; the result's start is the lowest i whose text up to the operator,
// trimmed, is one value, so the first hit is the longest operand.
std::optional<LeftOperand> referenceLeft(std::u32string_view t, std::size_t op, bool signAnywhere)
{
    if (op == 0)
        return std::nullopt;
    std::size_t q = op; // one past the candidate's end
    // Spaces between operand and operator do not count toward the operand's end.
    while (q > 0 && t[q - 1] == U' ')
        --q;
    // Nothing but spaces to the left: no operand.
    if (q == 0)
        return std::nullopt;
    // A closing bracket right before the operator ends the search with start 0 and end at the
    // bracket; its opening bracket is not looked for, so ScanLeftOperand must report the same
    // start for the random comparison to pass.
    if (t[q - 1] == U')')
        return LeftOperand{0, q - 1, true};
    // Spaces in front of a value are taken in: in "4 2*3" the candidate from 1 is " 2", giving
    // start 1.
    for (std::size_t i = 0; i < q; ++i) {
        const auto candidate = trimLeft(t.substr(i, q - i));
        // A sign may lead the operand only at the very start of the text unless signAnywhere is
        // set: in "1-2*3" the candidate "-2" from 1 is skipped and "2" from 2 taken.
        if (!candidate.empty() && isSign(candidate.front()) && !signAnywhere && i != 0)
            continue;
        // Skips starts that would cut a hexadecimal number, as in "&H9E+7/2", where "9E+7" alone
        // would read as a number.
        if (insideHexNumber(t, i))
            continue;
        // IsValueText is the plain definition both scans are held to.
        if (IsValueText(candidate))
            return LeftOperand{i, q, false};
    }
    // No start gives a value, as with "ABC*2".
    return std::nullopt;
}

// The operand after an operator starts at the first non-space at or after from, and ends are tried
// from the text's end downward, so the first hit is the longest.
std::optional<RightOperand> referenceRight(std::u32string_view t, std::size_t from)
{
    std::size_t p = from;
    while (p < t.size() && t[p] == U' ')
        ++p;
    if (p >= t.size())
        return std::nullopt;
    for (std::size_t i = t.size(); i > p; --i) {
        // Trailing spaces are taken in: "2*- 3 " from 2 ends at 6.
        const auto candidate = trimRight(t.substr(p, i - p));
        // A candidate ending in a sign is skipped so that sign is left as the next operator: in
        // "2*1E+5+1" from 2, end 7 ("1E+5+") is passed over and end 6 ("1E+5") taken.
        if (!candidate.empty() && isSign(candidate.back()))
            continue;
        if (IsValueText(candidate))
            return RightOperand{p, i, 0};
    }
    return std::nullopt;
}

// Used in failure messages only.
std::string narrow(std::u32string_view t)
{
    std::string s;
    for (char32_t c : t)
        s += c < 128 ? char(c) : '~'; // ~ for BoundMinus
    return s;
}

TEST(OperandScans, MatchThePlainDefinitionOnRandomTexts)
{
    // Characters that make up numbers, truth values and their neighbours.
    // BoundMinus is the sign of a result written back.
    const std::u32string alphabet = U"0123456789.. E+-&HOFA TRUESL)*x\uE000";
    // A fixed seed draws the same texts on every run, so a failure repeats.
    std::mt19937 rng(12345);
    // '.' and ' ' appear twice in the alphabet, so they are drawn twice as often as the rest.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    // Short texts keep the reference scans, which try every start or end, quick over 60000 texts.
    std::uniform_int_distribution<std::size_t> length(1, 14);
    for (int n = 0; n < 60000; ++n) {
        std::u32string t(length(rng), U' ');
        for (char32_t &c : t)
            c = alphabet[pick(rng)];
        // Words appear too rarely by chance; plant one now and then.
        if (n % 7 == 0)
            t.insert(std::min<std::size_t>(t.size(), pick(rng) % (t.size() + 1)), n % 2 ? U"TRUE" : U"FALSE");
        // Every fifth text gets an &H or &O prefix, so hexadecimal and octal forms turn up often.
        if (n % 5 == 0)
            t.insert(std::min<std::size_t>(t.size(), pick(rng) % (t.size() + 1)), n % 2 ? U"&H" : U"&O");
        // Every position from 0 to the length, the end included, is tried as an operator for the
        // left scan and as a start for the right scan.
        for (std::size_t op = 0; op <= t.size(); ++op) {
            for (bool anywhere : {false, true}) {
                const auto fast = ScanLeftOperand(t, op, anywhere);
                const auto ref = referenceLeft(t, op, anywhere);
                // ASSERT stops at the first disagreement, so the text printed is the one that
                // shows it.
                ASSERT_EQ(fast.has_value(), ref.has_value()) << "left of " << op << " anywhere " << anywhere << " in " << narrow(t);
                if (fast) {
                    ASSERT_EQ(fast->start, ref->start) << "left of " << op << " in " << narrow(t);
                    ASSERT_EQ(fast->closingBracket, ref->closingBracket);
                }
            }
            const auto fast = ScanRightOperand(t, op);
            const auto ref = referenceRight(t, op);
            ASSERT_EQ(fast.has_value(), ref.has_value()) << "right from " << op;
            if (fast) {
                ASSERT_EQ(fast->end, ref->end) << "right from " << op << " in " << narrow(t);
            }
        }
    }
}

TEST(OperandScans, Examples)
{
    struct LeftCase {
        std::u32string_view text;
        std::size_t op;
        bool anywhere;
        std::optional<std::size_t> start;
    };
    // In "1.2.3*2" neither "1.2.3" nor ".2.3" reads, so the operand is "2.3" from 2; "1 --TRUE*2"
    // starts at 1 with signs allowed anywhere but at 4 without, where only "TRUE" qualifies.
    const LeftCase lefts[] = {
        {U"1-2*3", 3, false, 2},      // the minus stays outside
        {U"-2^2", 2, false, 0},       // a sign at the very start belongs to the operand
        {U" - 2^2", 4, false, 0},
        {U"1 -2*3", 4, false, 3},
        {U"5 - 3", 2, true, 0},
        {U"4 2*3", 3, false, 1},      // the space in front is taken in
        {U"X 1E-05*2", 7, false, 1},
        {U"1.2.3*2", 5, false, 2},
        {U"&H1F*2", 4, false, 0},
        {U"&H9E+7/2", 6, false, 5},    // not 9E+7: that would split the hexadecimal number
        {U"1+\uE0002^2", 4, false, 2},  // a result's sign belongs to it
        {U"1 --TRUE*2", 8, true, 1},
        {U"1 --TRUE*2", 8, false, 4},
        {U"ABC*2", 3, false, std::nullopt},
        {U"   *2", 3, false, std::nullopt},
    };
    for (const auto &c : lefts) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const auto l = ScanLeftOperand(c.text, c.op, c.anywhere);
        ASSERT_EQ(l.has_value(), c.start.has_value());
        if (l) {
            EXPECT_EQ(l->start, *c.start);
        }
    }
    // The bracket before the operator gives end 3, its own index, with closingBracket set; the
    // value inside is not read by the scan.
    const auto bracket = ScanLeftOperand(U" 5 )*4", 4, false);
    ASSERT_TRUE(bracket);
    EXPECT_TRUE(bracket->closingBracket);
    EXPECT_EQ(bracket->end, 3u);

    struct RightCase {
        std::u32string_view text;
        std::size_t from;
        std::optional<std::size_t> end;
    };
    // "2*--3" has no operand: a doubled sign before a number is not a value, and every shorter
    // candidate ends in a sign. "NOT - -TRUE)" ends at 11, before the bracket, since signs may
    // repeat before TRUE.
    const RightCase rights[] = {
        {U"2*3 4", 2, 4},             // the space after is taken in
        {U"2*-3", 2, 4},
        {U"2*- 3 ", 2, 6},
        {U"2*--3", 2, std::nullopt},
        {U"2*1E+5+1", 2, 6},
        {U"2*1E+", 2, 3},
        {U"NOT - -TRUE)", 3, 11},
        {U"2*   ", 2, std::nullopt},
    };
    for (const auto &c : rights) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const auto r = ScanRightOperand(c.text, c.from);
        ASSERT_EQ(r.has_value(), c.end.has_value());
        if (r) {
            EXPECT_EQ(r->end, *c.end);
        }
    }
}

// A match counts only when no letter touches it on either side, with % and ! also blocking;
// digits, spaces, brackets, & and # do not, and the search goes on past a blocked match, as in
// "ASIN 1+SIN 2".
TEST(FindKeyword, NeedsBoundariesOnBothSides)
{
    EXPECT_EQ(FindKeyword(U"ARCCOS 1", U"COS"), npos);
    EXPECT_EQ(FindKeyword(U"COSEC 1", U"COS"), npos);
    EXPECT_EQ(FindKeyword(U"5 XOR 3", U"OR"), npos);
    EXPECT_EQ(FindKeyword(U"2SIN30", U"SIN"), 1u);
    EXPECT_EQ(FindKeyword(U"ASIN 1+SIN 2", U"SIN"), 7u);
    EXPECT_EQ(FindKeyword(U"SIN", U"SIN"), 0u);
    EXPECT_EQ(FindKeyword(U"(SIN)", U"SIN"), 1u);
    EXPECT_EQ(FindKeyword(U"&SIN#", U"SIN"), 1u);
    EXPECT_EQ(FindKeyword(U"%SIN", U"SIN"), npos); // % and ! are not boundaries
}

// ---- Reading values ------------------------------------------------------------------------

TEST(ReadValue, NumberAndTruthTexts)
{
    struct Case {
        std::u32string_view text;
        double value;
        bool truth;
    };
    // A truth value reads as -1 or 0 with its truth flag set, and each sign in front applies in
    // turn, so "-TRUE" is 1 and "- - TRUE" -1; a number takes one sign only. "&HFFFFFFFF" reads
    // unsigned, as 4294967295.
    const Case cases[] = {
        {U"12", 12, false},         {U"-3.5", -3.5, false},    {U".5", 0.5, false},
        {U"5.", 5, false},          {U"1E+15", 1e15, false},   {U"2.5E-3", 0.0025, false},
        {U" - 7 ", -7, false},      {U"+ 7", 7, false},        {U"&H1F", 31, false},
        {U"&O17", 15, false},       {U"&HFFFFFFFF", 4294967295.0, false},
        {U"TRUE", -1, true},        {U"-TRUE", 1, true},       {U"- - TRUE", -1, true},
        {U"+-+TRUE", 1, true},      {U"FALSE", 0, true},       {U"-FALSE", 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const Value v = ReadValue(c.text);
        EXPECT_EQ(v.number, c.value);
        EXPECT_EQ(v.truth, c.truth);
    }
    // Each text must fail IsValueText and make ReadValue throw a Syntax error; a trailing space
    // after TRUE, lower case and a comma are all rejected here.
    for (std::u32string_view bad : {U"", U" ", U"-", U".", U"E5", U"1E", U"1E+", U"--5", U"1 2", U"1.2.3",
                                    U"TRUE ", U"True", U"&H", U"&HG", U"&O8", U"5-", U"1,5", U"&h1F"}) {
        SCOPED_TRACE(std::string(bad.begin(), bad.end()));
        EXPECT_FALSE(IsValueText(bad));
        // try and catch rather than EXPECT_THROW, so the error's kind is checked as well.
        try {
            ReadValue(bad);
            ADD_FAILURE() << "no error";
        } catch (const EvalError &e) {
            EXPECT_EQ(e.kind, ErrorKind::Syntax);
        }
    }
}

// ---- Writing values -----------------------------------------------------------------------

TEST(NumberToText, FifteenAndSevenDigits)
{
    struct Case {
        double value;
        int digits;
        const char *text;
    };
    // NumberToText keeps at most digits significant digits; 0.0001 is written plainly but 0.00001
    // becomes "1E-05", with a signed two-digit exponent. When rounding to the limit adds a digit,
    // as 999999999999999.9 becoming 1000000000000000, the E form is used. Negative zero is written
    // "0".
    const Case cases[] = {
        {0, 15, "0"},
        {-0.0, 15, "0"},
        {7, 15, "7"},
        {-2.5, 15, "-2.5"},
        {1.0 / 3, 15, "0.333333333333333"},
        {0.0001, 15, "0.0001"},
        {0.00001, 15, "1E-05"},
        {0.000123456, 15, "0.000123456"},
        {123456789012345, 15, "123456789012345"},
        {999999999999999.9, 15, "1E+15"}, // rounding carries into a new digit
        {1e15, 15, "1E+15"},
        {123456789012345678.0, 15, "1.23456789012346E+17"},
        {7.257415615307994e306, 15, "7.25741561530799E+306"},
        {-1.5e-300, 15, "-1.5E-300"},
        {1e100, 15, "1E+100"},
        {0.7055475115776062, 7, "0.7055475"},
        {5.9604644775390625e-08, 7, "5.960464E-08"},
        {1234567.5, 7, "1234568"},
        {12345678, 7, "1.234568E+07"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberToText(c.value, c.digits), c.text);
    }
}

TEST(Rounding, HalvesGoToEven)
{
    // Ties go to the even neighbour (2.5 to 2, -3.5 to -4); anything else goes to the nearest
    // whole number.
    const double cases[][2] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {-0.2, 0}, {7, 7}};
    for (const auto &c : cases)
        EXPECT_EQ(RoundHalfEven(c[0]), c[1]) << c[0];
    EXPECT_EQ(RoundTo12Places(1e300), 1e300); // too large to scale: left as it is
    // With its default digit count NumberToText writes all 12 kept decimal places.
    EXPECT_EQ(NumberToText(RoundTo12Places(0.333333333333333)), "0.333333333333");
}

// Rounding comes before the range check: -2147483648.5 ties to the even -2147483648 and fits,
// while 2147483647.5 ties to 2147483648 and overflows.
TEST(ToInt32, RangeAndRounding)
{
    EXPECT_EQ(ToInt32(2147483647.0), 2147483647);
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int, so negating
    // it would not give an int.
    EXPECT_EQ(ToInt32(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(ToInt32(-2147483648.5), -2147483647 - 1);
    for (double bad : {2147483647.5, 2147483648.0, -2147483649.0, 1e300, -1e300}) {
        try {
            ToInt32(bad);
            ADD_FAILURE() << bad;
        } catch (const EvalError &e) {
            EXPECT_EQ(e.kind, ErrorKind::Overflow);
        }
    }
}

// Factorial throws for negative arguments and from 171 up, where the product passes the double
// range; 10! = 3628800 is exact.
TEST(Factorial, SmallEndProduct)
{
    EXPECT_EQ(Factorial(0), 1);
    EXPECT_EQ(Factorial(1), 1);
    EXPECT_THROW(Factorial(-5), EvalError);
    EXPECT_EQ(Factorial(10), 3628800);
    EXPECT_THROW(Factorial(171), EvalError);
    EXPECT_THROW(Factorial(32767), EvalError);
}

// Positions are pinned, so an entry added before COS, SIN or TAN fails here. In degrees ToRadians
// brings the angle into 0 to 360 (-90 to 270, 390 to 30) and then applies 3.14159265359 / 180,
// matching the expected values exactly as EXPECT_EQ on doubles needs; in radians the angle passes
// through unchanged.
TEST(DerivedMaths, TableOrderAndAngleConversions)
{
    const auto &table = DerivedMaths::FunctionTable();
    EXPECT_EQ(table.front().keyword, U"ABS");
    EXPECT_EQ(table[7].keyword, U"COS");
    EXPECT_EQ(table[29].keyword, U"SIN");
    EXPECT_EQ(table.back().keyword, U"TAN");

    EvalContext radians;
    EvalContext degrees;
    degrees.AnglesInDegrees = true;
    EXPECT_EQ(DerivedMaths::ToRadians(390, radians), 390);
    EXPECT_EQ(DerivedMaths::ToRadians(-90, degrees), 270 * 3.14159265359 / 180);
    EXPECT_EQ(DerivedMaths::ToRadians(390, degrees), 30 * 3.14159265359 / 180);
    EXPECT_EQ(DerivedMaths::ToDegrees(1, degrees), 180 / 3.14159265359);
}

} // namespace
