// The calculator's options and the last answer: commas that group digits and commas that
// do not, the decimal comma, answers in other bases typed back, ANS and sums that go on
// from the last answer.

#include "Eval.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Matched whole against EvalResult::text, so every syntax case here also pins the exact wording of
// the message.
const char *const SyntaxError = "Syntax Error";

// The settings a group of cases runs under; a default-built Options, written {} in the calls
// below, means point decimals, answers in base 10 and an empty last answer.
struct Options {
    bool decimalComma = false;
    int base = 10;
    std::string lastAnswer;
};

// Decimal comma on, answers in base 10, no last answer.
Options comma() { return {true, 10, {}}; }
// Answers written in the given radix, point decimals, no last answer.
Options base(int radix) { return {false, radix, {}}; }
// Supplies the previous answer's text together with the comma setting and radix of the sums that
// use it.
Options last(std::string answer, bool decimalComma = false, int radix = 10) { return {decimalComma, radix, std::move(answer)}; }

// One expectation: the sum as UTF-8, whether it must succeed, and the exact text wanted, answer or
// error message alike.
struct Case {
    const char *sum;
    bool success;
    const char *text;
};

// Runs one sum as a top-level call (the false argument), copying each option into a fresh
// EvalContext, so nothing carries from one case to the next.
EvalResult evaluate(const std::string &sum, const Options &options)
{
    EvalContext context;
    // A constant random source keeps any RND in a sum repeatable.
    context.random = [] { return 0.5f; };
    context.decimalComma = options.decimalComma;
    context.answerBase = options.base;
    context.lastAnswer = options.lastAnswer;
    // decodeUtf8 converts the literal to the UTF-32 text EvaluateSum works on.
    return EvaluateSum(decodeUtf8(sum), false, context);
}

// All cases share one Options value; a failure prints the sum, what came back and what was wanted,
// each marked "failure" when unsuccessful.
void expectCases(const std::vector<Case> &cases, const Options &options)
{
    for (const Case &c : cases) {
        const EvalResult r = evaluate(c.sum, options);
        // The flag and the text are checked together, so a failure that happens to carry the
        // expected text still fails the case.
        EXPECT_TRUE(r.success == c.success && r.text == c.text)
            << c.sum << " gives " << (r.success ? "" : "failure ") << '"' << r.text << "\", not "
            << (c.success ? "" : "failure ") << '"' << c.text << '"';
    }
}

// With the options off, a comma is dropped only between groups of three digits in a whole-number
// part, the first group possibly shorter: "1,000%" reads 1000 and gives 10, while "1,5" and
// "1234,567" are rejected rather than read as 15 or 1234567.
TEST(Commas, GroupThousandsOnlyWhenTheyGroupDigitsInThrees)
{
    expectCases({
        {"2,000*3", true, "6000"},
        {"1,000,000", true, "1000000"},
        {"12,345,678.25", true, "12345678.25"},
        {"-1,000", true, "-1000"},
        {"1,000%", true, "10"},
        {"1,000E3", true, "1000000"},
        {"SQR 1,000,000", true, "1000"},
        {"1,000 + 2,500", true, "3500"},
        // not a thousands separator: never read as if the comma were not there
        {"1,5", false, SyntaxError},
        {"2,50", false, SyntaxError},
        {"1,2345", false, SyntaxError},
        {"1234,567", false, SyntaxError},
        {",5", false, SyntaxError},
        {"5,", false, SyntaxError},
        {"1,,000", false, SyntaxError},
        {"SQR(16),2", false, SyntaxError},
        {"0.5,000", false, SyntaxError},  // a fraction's digits are not grouped
        {"1E3,000", false, SyntaxError},  // nor an exponent's
        {"&H1,000", false, SyntaxError},  // nor a hexadecimal number's
        {"2,5%", false, SyntaxError},
        {",", false, SyntaxError},
    }, {});
}

// With the decimal comma on, the comma is the decimal mark both in reading and in writing: "10/4"
// shows "2,5", "1,000" is just 1, and "1,2,3" has two marks and fails. Truth answers are
// unaffected.
TEST(Commas, DecimalCommaInSumsAndAnswers)
{
    expectCases({
        {"2,5*2", true, "5"},
        {"10/4", true, "2,5"},
        {"1.5+1", true, "2,5"},   // a pasted point still reads
        {",5", true, "0,5"},
        {"1,000", true, "1"},     // no thousands separator
        {"1,5E3", true, "1500"},
        {"1,5E-7", true, "1,5E-07"},
        {"50,5%", true, "0,505"},
        {"&HFF+0,5", true, "255,5"},
        {"1,2,3", false, SyntaxError},
        {"1<2", true, "True"},
    }, comma());
}

// In base 16 a whole answer from -2147483648 to 2147483647 is written as its 32-bit pattern, so -1
// shows as eight F digits; fractions, large values and truth answers stay as they are.
TEST(AnswerBases, WholeNumbersOfTheLogicalRangeAreWrittenInTheBase)
{
    expectCases({
        {"0", true, "&H0"},
        {"1", true, "&H1"},
        {"255", true, "&HFF"},
        {"2147483647", true, "&H7FFFFFFF"},
        {"-2147483648", true, "&H80000000"},
        {"-1", true, "&HFFFFFFFF"},
        {"2147483648", true, "2147483648"},   // one past the range stays decimal
        {"-2147483649", true, "-2147483649"},
        {"0.5", true, "0.5"},
        {"1E+15", true, "1E+15"},
        {"1<2", true, "True"},
        {"&B1010", true, "&HA"},
    }, base(16));
    // In base 8 the 32 one bits of -1 take eleven digits, a 3 for the top two bits and ten 7s.
    expectCases({
        {"8", true, "&O10"},
        {"-1", true, "&O37777777777"},
        {"2147483647", true, "&O17777777777"},
        {"2.5", true, "2.5"},
    }, base(8));
    // In base 2 the lowest value is the top bit alone: a 1 and 31 zeros.
    expectCases({
        {"10", true, "&B1010"},
        {"-2147483648", true, "&B10000000000000000000000000000000"},
        {"0", true, "&B0"},
    }, base(2));
    // With the option off, &HFFFFFFFF keeps its unsigned value.
    expectCases({{"&HFFFFFFFF", true, "4294967295"}, {"&B1010", true, "10"}, {"&B102", false, SyntaxError}}, {});
}

// Each answer shown under an option set is fed back under the same set and must reproduce itself;
// in base 16 this needs "&HFFFFFFFF" to read back as -1, and "2147483648", shown in decimal, as
// itself.
TEST(AnswerBases, EveryAnswerTypedBackGivesItself)
{
    const std::vector<const char *> sums = {"0", "1", "255", "-1", "-255", "2147483647", "-2147483648", "2147483648",
                                            "0.5", "-7.25", "1E+20", "1<2"};
    // Three radices by two comma settings by twelve sums: 72 round trips.
    for (const int radix : {16, 8, 2}) {
        for (const bool decimalComma : {false, true}) {
            const Options options{decimalComma, radix, {}};
            for (const char *sum : sums) {
                const EvalResult shown = evaluate(sum, options);
                // Stops at once, since typing back a failed answer's error message would prove
                // nothing.
                ASSERT_TRUE(shown.success) << sum;
                const EvalResult again = evaluate(shown.text, options);
                EXPECT_TRUE(again.success && again.text == shown.text)
                    << sum << " in base " << radix << " shows " << shown.text << ", typed back " << again.text;
            }
        }
    }
}

// With "21" as the last answer, ANS reads as 21 and a sum opening with any operator other than a
// sign goes on from it, so "\\2" is 21\2 = 10 and "%" is 21% = 0.21.
TEST(LastAnswer, AnsAndSumsThatBeginWithAnOperator)
{
    expectCases({
        {"ANS*2", true, "42"},
        {"ans + 1", true, "22"},
        {"2ANS", true, "42"},
        {"SQR(ANS+4)", true, "5"},
        {"*2", true, "42"},
        {"/3", true, "7"},
        {"^2", true, "441"},
        {"\\2", true, "10"},
        {"MOD 4", true, "1"},
        {"AND 1", true, "1"},
        {"<30", true, "True"},
        {"%", true, "0.21"},
        {"*-2", true, "-42"},
        // "+" and "-" begin a signed number, not a chain
        {"-2", true, "-2"},
        {"+2", true, "2"},
        {"- 2", true, "-2"},
        {"ORANGE", false, SyntaxError},  // a word that begins with OR is no operator
    }, last("21"));
    // Without a last answer ANS counts as 0, so "*5" gives 0 and "ANS+1" gives 1.
    expectCases({{"ANS", true, "0"}, {"*5", true, "0"}, {"ANS+1", true, "1"}}, {});
    // Answers as a reloaded list holds them, whatever the options were then.
    expectCases({{"ANS*2", true, "5"}}, last("2,5"));
    // "&HFF" as a last answer reads as 255 even though the sum using it writes answers in base 10.
    expectCases({{"ANS+1", true, "256"}}, last("&HFF"));
    // A point answer still reads with the decimal comma on: 2.5*2 = 5.
    expectCases({{"ANS*2", true, "5"}}, last("2.5", true));
    // A truth answer comes back as a truth value: NOT TRUE is False, and "AND FALSE" continues
    // from it.
    expectCases({{"NOT ANS", true, "False"}, {"AND FALSE", true, "False"}}, last("True"));
    // In base 16 the last answer "&HFFFFFFFF" is -1, so ANS*2 is -2, written as its 32-bit pattern
    // "&HFFFFFFFE".
    expectCases({{"ANS*2", true, "&HFFFFFFFE"}, {"ANS", true, "&HFFFFFFFF"}}, last("&HFFFFFFFF", false, 16));
}

// AnswerValue turns a shown answer into evaluator text: the comma becomes a point, truth words are
// upper-cased, outer spaces go, and anything that is not a single value, an empty answer included,
// gives an empty string.
TEST(LastAnswer, AnswerValueReadsAnswersAsShown)
{
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"42", "42"},          {"-2.5", "-2.5"},     {"2,5", "2.5"},   {"1E+15", "1E+15"}, {"&HFF", "&HFF"},
        {"&B101", "&B101"},    {"True", "TRUE"},     {"false", "FALSE"}, {" 7 ", "7"},
        {"2+3", ""},           {"abc", ""},          {"", ""},          {"1,2,3", ""},
    };
    for (const auto &[answer, value] : cases)
        EXPECT_EQ(AnswerValue(answer), value) << answer;
}

} // namespace
