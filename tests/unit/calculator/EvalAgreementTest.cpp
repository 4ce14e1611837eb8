// The calculator's evaluator against a plain recursive-descent one (ReferenceEval): every
// named function against the standard library, then many thousands of random
// well-formed sums.

#include "Eval.h"
#include "ReferenceEval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// Runs the sum through EvaluateSum in the given angle mode, with the random source fixed at 0.5 so
// that any function drawing a random number gives the same result on every run and can be checked
// against the reference.
EvalResult calculator(const std::string &sum, bool degrees)
{
    EvalContext context;
    context.AnglesInDegrees = degrees;
    context.random = [] { return 0.5f; };
    return EvaluateSum(decodeUtf8(sum), false, context);
}

// Do the calculator's result and the reference's outcome agree to 12 decimal places, or
// on the message?
::testing::AssertionResult agree(const std::string &sum, bool degrees)
{
    const EvalResult got = calculator(sum, degrees);
    const Reference::Outcome want = Reference::evaluate(sum, degrees);
    std::string wanted;
    bool same = false;
    // Outcomes are matched in order: a reference error, then a truth value, then a number. A
    // failure agrees only if the calculator also failed with exactly the reference's message text.
    if (want.error != Reference::Error::None) {
        wanted = std::string("failure \"") + Reference::message(want.error) + '"';
        same = !got.success && got.text == Reference::message(want.error);
    } else if (want.truth) {
        // Any non-zero truth value counts as "True", so e.g. 1<2 must come back as the text
        // "True", not as a number.
        wanted = want.value != 0 ? "True" : "False";
        same = got.success && got.text == wanted;
    } else {
        // The reference value is formatted with the calculator's own NumberToText, so only the
        // value is being tested, not how it is written.
        wanted = Eval::NumberToText(want.value);
        if (got.success && got.text == wanted) {
            same = true;
        } else if (got.success && got.text != "True" && got.text != "False") {
            // The last of 12 decimals, or of 15 significant digits, may differ by one
            // where the two evaluators round a result that sits on a boundary.
            const double g = std::strtod(got.text.c_str(), nullptr);
            // The tolerance is absolute plus relative. For want.value = 1000 it is 1.01e-12 +
            // 2e-11 = 2.101e-11; for 1E10 it is about 2e-4. Hex text such as "&HFF" parses to 0
            // with strtod, so it passes only when the expected value is near zero.
            same = std::fabs(g - want.value) <= 1.01e-12 + 2e-14 * std::fabs(want.value);
        }
    }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << sum << (degrees ? " (degrees)" : "") << " gives "
                                         << (got.success ? "" : "failure ") << '"' << got.text << "\", the reference "
                                         << wanted;
}

// Every named function against its textbook definition over its domain and around its
// edges, in both angle modes: negative arguments take the other branch of every inverse
// function.
TEST(Functions, AgreeWithTheStandardLibrary)
{
    // Arguments straddle domain edges: ±0.999 and ±1 for the inverse sines, 709 and 710 either
    // side of where exp overflows a double, 1E200 where squaring overflows, and TRUE as a number.
    const char *const arguments[] = {"0", "0.5", "-0.5", "1", "-1", "0.999", "-0.999", "1.5", "-1.5", "2", "-2",
                                     "3", "-3", "10", "-10", "30", "45", "60", "-90", "90", "180", "270", "360",
                                     "720", "0.001", "-0.001", "1E10", "-1E10", "709", "-709", "710", "-710",
                                     "1E-10", "TRUE", "1E200", "-1E200"};
    std::size_t count = 0;
    const std::string_view *keywords = Reference::keywords(count);
    // The reference lists 32 named functions. A change to that list fails here until this count is
    // changed with it.
    ASSERT_EQ(count, 32u);
    for (std::size_t k = 0; k < count; ++k)
        for (const char *x : arguments)
            for (bool degrees : {false, true}) {
                // Gives sums such as "SIN -0.5", with one space between the name and the argument.
                const std::string sum = std::string(keywords[k]) + " " + x;
                EXPECT_TRUE(agree(sum, degrees));
            }
}

// Random well-formed sums in ordinary notation.
class SumWriter {
public:
    // Seeding mt19937 makes the same seed give the same sequence of sums, which is how a reported
    // failure is repeated.
    explicit SumWriter(unsigned seed) : m_rng(seed) {}

    std::string sum()
    {
        // m_depth bounds nesting within one sum, so it is reset before each new sum.
        m_depth = 0;
        std::string s = logic();
        return s;
    }

private:
    // Uniform over 0..n-1, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(int percent) { return pick(100) < percent; }

    // Each capital letter turns lower case with a 30% chance, e.g. "SIN" may become "sIn". Digits
    // and other signs are unchanged.
    std::string cased(std::string word)
    {
        for (char &c : word)
            if (c >= 'A' && c <= 'Z' && chance(30))
                c = char(c + 32);
        return word;
    }
    // No spaces 60% of the time, otherwise one or two.
    std::string spaces() { return std::string(chance(60) ? 0 : pick(2) + 1, ' '); }
    // There is always at least one space on each side, so a word operator such as MOD never runs
    // into the digits or letters next to it.
    std::string word(const char *w) { return " " + spaces() + cased(w) + " " + spaces(); }

    std::string number()
    {
        static const char *const wholes[] = {"0", "1", "2", "3", "4", "5", "7", "10", "12", "100", "255", "1000"};
        // Cases 0 to 5 are the unusual forms; the other eight of fourteen picks give a plain whole
        // number.
        switch (pick(14)) {
        // The fraction is written without padding, so pick(100) = 5 gives "7.5", not "7.05".
        case 0: return std::to_string(pick(20)) + "." + std::to_string(pick(100));
        case 1: return "." + std::to_string(pick(10) + 1);
        case 2: return std::to_string(pick(9) + 1) + ".";
        case 3: {
            const char *const signs[] = {"", "+", "-"};
            // Exponent forms such as "3.2e-11" or "8E+0".
            return std::to_string(pick(9) + 1) + (chance(50) ? "." + std::to_string(pick(10)) : "") + cased("E") +
                   signs[pick(3)] + std::to_string(pick(12));
        }
        case 4: {
            static const char hex[] = "0123456789ABCDEF";
            // One to three hex digits, e.g. "&H1F"; cased may lower the H and the letter digits.
            std::string s = "&H";
            for (int n = pick(3) + 1; n > 0; --n)
                s += hex[pick(16)];
            return cased(s);
        }
        case 5: return cased("&O" + std::to_string(pick(8)) + std::to_string(pick(8)));
        default: return wholes[pick(12)];
        }
    }

    std::string functionName()
    {
        std::size_t count = 0;
        const std::string_view *keywords = Reference::keywords(count);
        return cased(std::string(keywords[pick(int(count))]));
    }

    // A function and its argument: a number, a bracket or another function, with or
    // without a sign and with or without a space.
    std::string function()
    {
        std::string s = functionName();
        // Kinds 0 to 3 take a bracketed argument, kind 4 nests another function while m_depth < 3,
        // and the rest take a number.
        const int kind = pick(10);
        const std::string sign = chance(20) ? (chance(50) ? "-" : "+") : "";
        if (kind < 4)
            return s + spaces() + "(" + sumInBracket() + ")";
        if (kind < 5 && m_depth < 3) {
            ++m_depth;
            s += " " + spaces() + sign + function();
            --m_depth;
            return s;
        }
        // A sign is always preceded by a space ("SIN -3"), while an unsigned number may follow the
        // name directly ("SIN3").
        return s + (sign.empty() ? spaces() : " " + sign) + number();
    }

    std::string sumInBracket()
    {
        // From depth 2 a bracket holds only a number, which ends the recursion.
        if (m_depth >= 2)
            return spaces() + number() + spaces();
        ++m_depth;
        std::string s = spaces() + logic() + spaces();
        --m_depth;
        return s;
    }

    std::string primary()
    {
        // At depth 2 or more only kinds 0 to 3 can come up, that is a number or a truth value, so
        // no deeper brackets or functions are started.
        const int kind = pick(m_depth >= 2 ? 4 : 20);
        if (kind < 3)
            return number();
        if (kind < 4)
            return chance(80) ? number() : chance(50) ? cased("TRUE") : cased("FALSE");
        if (kind < 6)
            return "(" + sumInBracket() + ")";
        if (kind < 9)
            return function();
        if (kind < 13)
            return cased("PI");
        // Implied products such as "3(2+1)", "(1)(2)", "2PI" and "4 SIN 3".
        if (kind < 15) { // products without "*"
            switch (pick(4)) {
            case 0: return std::to_string(pick(20)) + spaces() + "(" + sumInBracket() + ")";
            case 1: return "(" + sumInBracket() + ")" + spaces() + "(" + sumInBracket() + ")";
            case 2: return std::to_string(pick(9) + 1) + cased("PI");
            default: return std::to_string(pick(9) + 1) + (chance(50) ? " " : "") + function();
            }
        }
        return number();
    }

    std::string postfix()
    {
        std::string s = primary();
        // A factorial replaces the primary rather than following it, and is usually a small whole
        // number from 0 to 11.
        if (chance(4))
            s = (chance(80) ? std::to_string(pick(12)) : primary()) + spaces() + "!";
        if (chance(4))
            s += spaces() + "%";
        return s;
    }

    std::string sign() { return chance(15) ? (chance(70) ? "-" : "+") + spaces() : ""; }

    std::string power()
    {
        std::string s = postfix();
        // One or two exponent operators 12% of the time. The exponent is mostly a small whole
        // number, to limit overflow.
        for (int n = chance(12) ? pick(2) + 1 : 0; n > 0; --n)
            s += spaces() + "^" + spaces() + sign() + (chance(70) ? std::to_string(pick(4)) : postfix());
        return s;
    }

    std::string product()
    {
        std::string s = power();
        for (int n = chance(50) ? pick(3) : 0; n > 0; --n) {
            const int op = pick(20);
            // op 0 to 9 gives "*", 10 to 16 "/", 17 and 18 "\", and 19 gives the word MOD.
            const char *const symbol = op < 10 ? "*" : op < 17 ? "/" : op < 19 ? "\\" : nullptr;
            s += (symbol ? spaces() + symbol + spaces() : word("MOD")) + sign() + power();
        }
        return s;
    }

    std::string additive()
    {
        std::string s = sign() + product();
        for (int n = chance(60) ? pick(3) + 1 : 0; n > 0; --n) {
            // Runs of signs such as "- -", "+-" and "--" between terms test how consecutive signs
            // combine.
            static const char *const runs[] = {"+", "-", "+", "-", "+", "-", "- -", "+-", "--"};
            s += spaces() + runs[pick(9)] + spaces() + product();
        }
        return s;
    }

    std::string comparison()
    {
        std::string s = additive();
        if (chance(15)) {
            // The reversed spellings "=<", "><" and "=>" are included with the usual comparison
            // operators.
            static const char *const runs[] = {"<", ">", "=", "<>", "<=", ">=", "=<", "><", "=>"};
            s += spaces() + runs[pick(9)] + spaces() + additive();
        }
        return s;
    }

    // Each NOT adds another with an 8% chance, so chains are short but can repeat.
    std::string negation() { return chance(8) ? cased("NOT") + " " + spaces() + negation() : comparison(); }

    std::string logic()
    {
        std::string s = negation();
        if (chance(12)) {
            static const char *const words[] = {"AND", "OR", "XOR", "EQV", "IMP"};
            s += word(words[pick(5)]) + negation();
        }
        return s;
    }

    std::mt19937 m_rng;
    int m_depth = 0;
};

TEST(RandomSums, AgreeWithTheReferenceEvaluator)
{
    const char *seedText = std::getenv("SUMLET_AGREEMENT_SEED");
    // Setting SUMLET_AGREEMENT_SEED repeats a given run; otherwise every run tries new sums.
    const unsigned seed = seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
    SumWriter writer(seed);
    int failures = 0;
    // Stops after 20 disagreements so that one systematic fault does not flood the output.
    for (int n = 0; n < 20000 && failures < 20; ++n) {
        const std::string sum = writer.sum();
        if (sum.size() > 500)
            continue;
        // One sum in four is evaluated in degrees.
        const auto result = agree(sum, n % 4 == 0);
        if (!result) {
            ++failures;
            // The seed is printed with each failure so the same sums can be generated again.
            ADD_FAILURE() << result.message() << "  (SUMLET_AGREEMENT_SEED=" << seed << ")";
        }
    }
}

} // namespace
