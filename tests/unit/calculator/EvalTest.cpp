// Whole sums through EvaluateSum: ranks, signs, spacing, number writing, rounding, the
// error kinds, the clean-up, random numbers, length limit and deep brackets.

#include "Eval.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// UTF-8 so signs such as × and ½ can be written directly; evaluate decodes it.
struct Case {
    const char *sum; // UTF-8
    bool success;
    const char *text;
};

// The exact messages EvaluateSum returns for each error kind; cases compare them whole.
const char *const SyntaxError = "Syntax Error";
const char *const Overflow = "Overflow (number is too large to handle)";
const char *const DivideByZero = "Cannot divide by zero";
const char *const MathsError = "Maths Error";

// Runs a top-level sum, in radians unless degrees is set, with every random draw fixed at 0.5.
EvalResult evaluate(const std::string &sum, bool degrees = false)
{
    EvalContext context;
    context.AnglesInDegrees = degrees;
    context.random = [] { return 0.5f; };
    return EvaluateSum(decodeUtf8(sum), false, context);
}

// Flag and text are checked together and both outcomes printed on a mismatch.
void expectCases(const std::vector<Case> &cases, bool degrees = false)
{
    for (const Case &c : cases) {
        const EvalResult r = evaluate(c.sum, degrees);
        EXPECT_TRUE(r.success == c.success && r.text == c.text)
            << c.sum << " gives " << (r.success ? "" : "failure ") << '"' << r.text << "\", not "
            << (c.success ? "" : "failure ") << '"' << c.text << '"';
    }
}

// Ranks as the cases pin them, highest first: ^, * and /, \, MOD, + and -, comparisons, NOT, AND,
// OR, XOR. ^ works left to right, so 2^3^2 is 8^2 = 64. Logical operators act bitwise on whole
// numbers: 5 EQV 3 is NOT(5 XOR 3) = NOT 6 = -7, and 5 IMP 3 is NOT 5 OR 3 = -6 OR 3 = -5.
TEST(EvaluateSum, RanksAndAssociativity)
{
    // MOD takes the sign of its left operand (-7 MOD 3 is -1); ! and % apply to the value just
    // before them, so 3!! is 6! = 720 and 5!% is 120% = 1.2.
    expectCases({
        {"1+2*3", true, "7"},
        {"(1+2)*3", true, "9"},
        {"2^3^2", true, "64"},
        {"2*3^2", true, "18"},
        {"12/2*3", true, "18"},
        {"7\\2", true, "3"},
        {"7\\2*2", true, "1"},          // * before the backslash: 7 \ 4
        {"7 MOD 4\\2", true, "1"},      // backslash before MOD
        {"9\\2 MOD 3", true, "1"},      // 4 MOD 3, not 9 \ 2
        {"10 MOD 4+1", true, "3"},      // MOD before +
        {"1+1=2", true, "True"},        // + before comparisons
        {"NOT 1=2", true, "True"},       // comparison before NOT: NOT FALSE
        {"NOT NOT 0", true, "0"},        // the inner NOT first
        {"NOT 0 AND 5", true, "5"},     // NOT before AND
        {"1 OR 2 AND 4", true, "1"},    // AND before OR: 1 OR 0, not 3 AND 4
        {"5 XOR 1 OR 4", true, "0"},    // OR before XOR: 5 XOR 5, not 4 OR 4
        {"6 XOR 3", true, "5"},
        {"5 AND 3", true, "1"},
        {"5 EQV 3", true, "-7"},
        {"5 IMP 3", true, "-5"},
        {"TRUE AND FALSE", true, "False"},
        {"TRUE OR FALSE", true, "True"},
        {"TRUE IMP FALSE", true, "False"},
        {"NOT 0", true, "-1"},
        {"NOT TRUE", true, "False"},
        {"-7 MOD 3", true, "-1"},
        {"7 MOD -3", true, "1"},
        {"50%", true, "0.5"},
        {"200*15%", true, "30"},
        {"5!", true, "120"},
        {"3!!", true, "720"},
        {"0!", true, "1"},
        {"1!", true, "1"},
        {"-3!", false, MathsError},     // the sign at the start belongs to the number
        {"(-3)!", false, MathsError},
        {"2*-3!", true, "-12"},         // not at the start: 2 * -(3!)
        {"170!", true, "7.25741561530799E+306"},
        {"5!%", true, "1.2"},
    });
}

// A leading sign belongs to the number, so -2^2 is (-2)^2 = 4, and 1+(-2)^3^2 is 1 + (-8)^2 = 65.
// TRUE counts as -1 in arithmetic, so TRUE-1 is -2. Bracketed values side by side multiply; two
// bare numbers never do.
TEST(EvaluateSum, SignsAndSpacing)
{
    // A value in front of a function multiplies it: 2^2SIN1 is 4 * SIN 1, and 2 COS SIN 0 is 2 *
    // COS(SIN 0) = 2.
    expectCases({
        {"-2^2", true, "4"},
        {"2*-3", true, "-6"},
        {"1-2*3", true, "-5"},
        {"10-3-2", true, "5"},
        {"5-2+1", true, "4"},
        {"1-1-1", true, "-1"},
        {"5 - - 3", true, "8"},
        {"5--3", true, "8"},
        {"5-+-3", true, "8"},
        {"-(2+3)", true, "-5"},
        {"- 7", true, "-7"},
        {"-TRUE", true, "1"},
        {"TRUE*2", true, "-2"},
        {"TRUE-1", true, "-2"},
        {"1E-05+1", true, "1.00001"},
        {"2*3 4", false, SyntaxError},  // results never run into the text beside them
        {"4 2*3", false, SyntaxError},
        {"1 2", false, SyntaxError},
        {"(2) (3)", true, "6"},
        {"2 (3)", true, "6"},
        {"(2) 3", true, "6"},
        {"1+(-2)^2", true, "5"},         // a bracket's value keeps its sign
        {"3*(-2)^2", true, "12"},
        {"1+(-2)^3^2", true, "65"},      // and so does every result: (-8)^2
        {"-(-2)", true, "2"},
        {"2-(-3)", true, "5"},
        {"(-50)%", true, "-0.5"},
        {"1-2^2", true, "-3"},
        {"2*TRUE +1", true, "-1"},       // a truth value with spaces after it
        {"2*TRUE+1", true, "-1"},
        {"  3 +   4  ", true, "7"},
        {"2SIN30", true, "-1.976063248186"},  // a value before a function multiplies it
        {"2SIN1", true, "1.682941969616"},
        {"2 SIN 1", true, "1.682941969616"},
        {"2^2SIN1", true, "3.365883939232"},
        {"SIN 1 SIN 1", true, "0.708073418274"},
        {"2 COS SIN 0", true, "2"},
    });
}

// After &H the letters A to F are digits, so &H1E+1 is 30 + 1 = 31 and &H1E-&HE is 30 - 14 = 16;
// 1e3 reads like 1E3. 1E400 overflows while 1E-400 gives 0.
TEST(EvaluateSum, NumberForms)
{
    expectCases({
        {".5", true, "0.5"},
        {"5.", true, "5"},
        {"&H1F+1", true, "32"},
        {"&H1E+1", true, "31"},          // E is a hexadecimal digit there, not an exponent
        {"&H1E-&HE", true, "16"},
        {"&HFF", true, "255"},
        {"&O17", true, "15"},
        {"-&H10", true, "-16"},
        {"2.5E-3", true, "0.0025"},
        {"1E+5+1", true, "100001"},
        {"1e3", true, "1000"},
        {"1.2.3", false, SyntaxError},
        {"&H", false, SyntaxError},
        {"&O8", false, SyntaxError},
        {"1E400", false, Overflow},
        {"1E-400", true, "0"},
    });
}

// Answers are rounded to 12 decimal places, halves to even, then written with up to 15 significant
// digits: 0.1+0.2 shows 0.3, and 0.0000000000005, half of the last place, goes to 0 while 3.5E-12
// goes to 4E-12.
TEST(EvaluateSum, WritesAndRoundsAnswers)
{
    expectCases({
        {"1/3", true, "0.333333333333"},
        {"2/3", true, "0.666666666667"},
        {"1/3*3", true, "1"},
        {"0.1+0.2", true, "0.3"},
        {"1/7", true, "0.142857142857"},
        {"0.0001", true, "0.0001"},
        {"0.00001", true, "1E-05"},
        {"0.0000000000004", true, "0"},      // below 12 decimal places
        {"0.0000000000016", true, "2E-12"},
        {"0.0000000000005", true, "0"},      // halves go to the even neighbour
        {"2.5E-12", true, "2E-12"},
        {"3.5E-12", true, "4E-12"},
        {"100000000000000*10", true, "1E+15"},
        {"123456789012345", true, "123456789012345"},
        {"123456789012345678", true, "1.23456789012346E+17"},
        {"-2.5", true, "-2.5"},
        {"1E300*1E5", true, "1E+305"},
        {"0-0", true, "0"},
        {"-0*5", true, "0"},
    });
}

// 0/0 is an Overflow, not a division error; 5\0.4 divides by zero because 0.4 becomes the whole
// number 0 first. A surplus closing bracket alone is a syntax error, but with an operator or !
// after it the answer is a Maths Error.
TEST(EvaluateSum, ErrorKinds)
{
    expectCases({
        // syntax
        {"2+", false, SyntaxError},
        {"ABC", false, SyntaxError},
        {"(2+3", false, SyntaxError},
        {"(2+3))", false, SyntaxError},
        {"2(", false, SyntaxError},
        {"( )", false, SyntaxError},
        {"1<=>2", false, SyntaxError},
        {"(*3)", false, SyntaxError},  // at the start of a sum, *3 goes on from the last answer
        {"3^", false, SyntaxError},
        {"(MOD 3)", false, SyntaxError},
        {"1 AND", false, SyntaxError},
        {"SIN", false, SyntaxError},
        {"10 PERCENT OF 200", false, SyntaxError},
        // overflow
        {"171!", false, Overflow},
        {"40000!", false, Overflow},
        {"0/0", false, Overflow},
        {"1E308*10", false, Overflow},
        {"2^2000", false, Overflow},
        {"2147483648\\1", false, Overflow},
        {"2147483647.5 AND 1", false, Overflow},  // rounds to even 2147483648
        {"-2147483648.5 OR 0", true, "-2147483648"},
        {"NOT 1E10", false, Overflow},
        // division
        {"1/0", false, DivideByZero},
        {"5 MOD 0", false, DivideByZero},
        {"5\\0.4", false, DivideByZero},       // 0.4 becomes 0
        {"0^-1", false, DivideByZero},
        // maths
        {"2.5!", false, MathsError},
        {"TRUE!", false, MathsError},
        {"TRUE%", false, MathsError},
        {"(!)", false, MathsError},
        {"(%)", false, MathsError},
        {"(-8)^(1/3)", false, MathsError},
        {"(2+3))*4", false, MathsError},
        {"(2+3))!", false, MathsError},
        {"(2+3))-1", false, MathsError},
    });
}

TEST(EvaluateSum, WholeNumberConversionsRoundHalvesToEven)
{
    expectCases({
        {"7.5\\1", true, "8"},
        {"6.5\\1", true, "6"},
        {"-6.5\\1", true, "-6"},
        {"2.5 AND 7", true, "2"},
        {"3.5 AND 7", true, "4"},
        {"-2147483648\\-1", true, "2147483648"},  // worked out in 64 bits
        {"-2147483648 MOD -1", true, "0"},
        {"-7\\2", true, "-3"},
    });
}

// A comparison gives a truth value written True or False; chains read left to right, so 3>2>1 is
// TRUE>1. Arithmetic on a truth value gives a number: (1<2)+1 is -1 + 1 = 0.
TEST(EvaluateSum, ComparisonsAndTruthValues)
{
    expectCases({
        {"1<2", true, "True"},
        {"2+2=4", true, "True"},
        {"3<>3", true, "False"},
        {"3><4", true, "True"},
        {"5=<4", true, "False"},
        {"4>=4", true, "True"},
        {"1<2<3", true, "True"},
        {"3>2>1", true, "False"},  // TRUE>1 is -1>1
        {"TRUE=-1", true, "True"},
        {"FALSE", true, "False"},
        {"--TRUE", true, "-1"},    // only a bare TRUE answers True
        {"True", true, "True"},    // upper-cased before evaluation
        {"(1<2)", true, "True"},   // a bracket's truth answer reads as a truth value
        {"(1<2) AND (3<2)", true, "False"},
        {"-(1<2)", true, "1"},
        {"1<2 AND 2<3", true, "True"},  // results never run into a keyword
        {"TRUE OR FALSE AND FALSE", true, "True"},
        {"1=1 OR 1=2", true, "True"},
        // A bracket's truth answer meets a number or another truth value: it keeps its
        // flag (True/False out of two truth values) and counts as -1 or 0 with a number.
        {"(1<2) AND 5", true, "5"},
        {"5 AND (1<2)", true, "5"},
        {"(1<2) OR 0", true, "-1"},
        {"(2<1) OR 6", true, "6"},
        {"(1<2) OR (2<1)", true, "True"},
        {"(1<2) XOR (1<2)", true, "False"},
        {"(1<2) AND TRUE", true, "True"},
        {"(1<2) = (2<3)", true, "True"},
        {"NOT (1<2)", true, "False"},
        {"NOT (2<1)", true, "True"},
        {"NOT(1<2) AND (1<2)", true, "False"},
        {"((1<2))", true, "True"},
        {"(1<2) + 1", true, "0"},
        {"(1<2)*3", true, "-3"},
        {"-(2<1)", true, "0"},
    });
}

// A top-level sum is cleaned before it is worked out: implied products such as 2(3) and 2PI,
// square brackets, x, × and ÷, fraction and power characters, other dashes, the soft hyphen as a
// minus, no-break spaces, ¬ as NOT, ± as +, stray marks dropped, = at either end removed, and some
// words made operators.
TEST(EvaluateSum, CleanUp)
{
    // A sum that cleans to nothing fails with an empty text rather than a syntax error; "2()"
    // gives 2. The answer phrase gives 42 whatever its case and outer spaces.
    expectCases({
        {"2(3)", true, "6"},
        {"(2)(3)", true, "6"},
        {"(2)3", true, "6"},
        {"[2+3]*2", true, "10"},
        {"2PI", true, "6.28318530718"},
        {"PI", true, "3.14159265359"},
        {"3x4", true, "12"},
        {"2 XOR 3", true, "1"},
        {"EXP 0", true, "1"},
        {"FIX 2.5", true, "2"},
        {"2×3÷4", true, "1.5"},
        {"1½+¼", true, "1.75"},
        {"2¼", true, "2.25"},
        {"¾", true, "0.75"},
        {"3²", true, "9"},
        {"2³", true, "8"},
        {"2ˆ3", true, "8"},
        {"5–3—1", true, "1"},
        {"5\u00AD2", true, "3"},
        {"2\u00A0+\u00A03", true, "5"},
        {"2±3", true, "5"},
        {"¬0", true, "-1"},
        {"2,000*3", true, "6000"},
        {"#1;2'3\"~?¿…¹", true, "123"},
        {"=5+5=", true, "10"},
        {"= 5+5 =", true, "10"},
        {"5 FACTORIAL", true, "120"},
        {"50 PERCENT", true, "0.5"},
        {"SQUARE ROOT OF 16", true, "4"},
        {"2()", true, "2"},
        {"()", false, ""},
        {"===", false, ""},
        {"#;", false, ""},
        {"", false, ""},
        {"   ", false, ""},
        {"what is the answer to the ultimate question?", true, "42"},
        {"  What Is The Answer To The Ultimate Question?  ", true, "42"},
    });
}

// In radians SIN 30 is the sine of 30 radians. Many functions have several names (SINH and HSIN,
// INVCOSH and HARCCOS); COSINE is not one. Arguments outside a function's domain give Maths Error,
// points where it divides by zero (COSEC 0, HARCTAN 1) give a division error, and results beyond
// the double range Overflow.
TEST(EvaluateSum, FunctionsInRadians)
{
    expectCases({
        {"SIN 30", true, "-0.988031624093"},
        {"SIN(30)", true, "-0.988031624093"},
        {"SIN30", true, "-0.988031624093"},
        {"sine 30", true, "-0.988031624093"},
        {"COS 0", true, "1"},
        {"TAN 1", true, "1.557407724655"},
        {"SEC 1", true, "1.850815717681"},
        {"COSEC 1", true, "1.188395105778"},
        {"COTAN 1", true, "0.642092615934"},
        {"ATN 1", true, "0.785398163397"},
        {"ARCTAN 1", true, "0.785398163397"},
        {"ARCSIN 0.5", true, "0.523598775598"},
        {"ARC COS 0.5", true, "1.047197551197"},
        {"INV COS 0.5", true, "1.047197551197"},
        {"ARCCOS -1", true, "3.14159265359"},    // principal values
        {"ARCSEC 2", true, "1.047197551197"},
        {"ARCCOSEC 2", true, "0.523598775598"},
        {"ARCCOTAN 1", true, "0.785398163397"},
        {"HSIN 1", true, "1.175201193644"},
        {"SINH 1", true, "1.175201193644"},
        {"HCOS 1", true, "1.543080634815"},
        {"HTAN 1", true, "0.761594155956"},
        {"HSEC 1", true, "0.648054273664"},
        {"HCOSEC 1", true, "0.850918128239"},
        {"HCOTAN 1", true, "1.313035285499"},
        {"HARCSIN 1", true, "0.88137358702"},
        {"ARCSINH 1", true, "0.88137358702"},
        {"HARCCOS 2", true, "1.316957896925"},
        {"INVCOSH 2", true, "1.316957896925"},
        {"HARCTAN 0.5", true, "0.549306144334"},
        {"ARCTANH 0.5", true, "0.549306144334"},
        {"HARCSEC 0.5", true, "1.316957896925"},
        {"HARCCOSEC 2", true, "0.48121182506"},
        {"HARCCOTAN 2", true, "0.549306144334"},
        {"LOG 1000", true, "3"},
        {"LN 1", true, "0"},
        {"LN 10", true, "2.302585092994"},
        {"EXP 1", true, "2.718281828459"},
        {"SQR 2", true, "1.414213562373"},
        {"SQRT 16", true, "4"},
        {"FIX -2.7", true, "-2"},
        {"INT -2.7", true, "-3"},
        {"SGN -0.5", true, "-1"},
        {"SGN 0", true, "0"},
        {"ABS TRUE", true, "1"},
        {"ABS -3", true, "3"},
        {"SIN COS 0", true, "0.841470984808"},
        {"COS SIN 0", true, "1"},           // keywords are worked out from the right
        {"SIN SIN 0", true, "0"},
        {"COS(SIN(0))", true, "1"},
        {"COSINE 0", false, SyntaxError},
        {"SQR TRUE", false, MathsError},
        {"SQR -4", false, MathsError},
        {"ARCSIN 2", false, MathsError},
        {"ARCSEC 0.5", false, MathsError},
        {"HARCCOS 0.5", false, MathsError},
        {"LN 0", false, MathsError},
        {"LOG -1", false, MathsError},
        {"HARCTAN 2", false, MathsError},
        {"HARCCOS -1", false, MathsError},
        {"COSEC 0", false, DivideByZero},
        {"COTAN 0", false, DivideByZero},
        {"HCOSEC 0", false, DivideByZero},
        {"HCOTAN 0", false, DivideByZero},
        {"HARCTAN 1", false, DivideByZero},
        {"HARCCOTAN 1", false, DivideByZero},
        {"HARCSEC 0", false, DivideByZero},
        {"HARCCOSEC 0", false, DivideByZero},
        {"EXP 710", false, Overflow},
        {"HSIN 710", false, Overflow},
        {"HCOS -710", false, Overflow},
        {"ARCCOS 1E200", false, MathsError},
        {"HARCSIN -1E10", true, "-23.7189981105"},
    });
}

// In degrees the angle is reduced and converted with the 12-place constant, so results are near
// rather than exact: TAN 90 is a large finite number, while COSEC 360 and COTAN 720, reduced to 0,
// divide by zero. Inverse functions convert back the same way, so ATN 1 is 44.999999999997.
// Hyperbolic functions and EXP ignore the setting.
TEST(EvaluateSum, FunctionsInDegrees)
{
    expectCases(
        {
            {"SIN 30", true, "0.5"},
            {"COS 60", true, "0.5"},
            {"TAN 45", true, "1"},
            {"SIN -90", true, "-1"},
            {"SIN 390", true, "0.5"},
            {"COS 90", true, "0"},
            {"SIN 180", true, "0"},
            {"TAN 90", true, "-9649380295141.23"},
            {"SEC 90", true, "-9649380295141.23"},
            {"COSEC 180", true, "-4824690147570.62"},
            {"COSEC 360", false, DivideByZero},
            {"COTAN 720", false, DivideByZero},
            {"ATN 1", true, "44.999999999997"},
            {"ARCSIN 0.5", true, "29.999999999998"},
            {"ARCSIN 1", true, "89.999999999994"},
            {"ARCCOS -1", true, "179.999999999988"},
            {"ARCCOS 1", true, "0"},
            {"HSIN 1", true, "1.175201193644"},
            {"EXP 1", true, "2.718281828459"},
        },
        true);
}

// RANDOM takes the first of a sum's three draws, RAND the second and RND the third; with the
// values cycling, each keyword meets its own entry. A random value is written with 7 significant
// digits and then rounded again as an answer.
TEST(EvaluateSum, DrawsThreeRandomNumbersPerTopLevelSum)
{
    // Counts every call of the random source.
    int draws = 0;
    const float values[] = {0.70554751f, 0.25f, 5.9604645e-08f};
    EvalContext context;
    // Cycles through the three values, so each sum's three draws are those values in order.
    context.random = [&] { return values[draws++ % 3]; };

    EvalResult r = EvaluateSum(U"RANDOM", false, context);
    EXPECT_EQ(r.text, "0.7055475");
    // The first sum alone draws all three.
    EXPECT_EQ(draws, 3);
    r = EvaluateSum(U"RAND", false, context);
    EXPECT_EQ(r.text, "0.25");
    r = EvaluateSum(U"RND", false, context);
    EXPECT_EQ(r.text, "5.9605E-08");  // (5.960464E-08), rounded to 12 places as an answer
    r = EvaluateSum(U"RND*1E8", false, context);
    EXPECT_EQ(r.text, "5.9605");      // the bracket's answer is rounded before the product
    r = EvaluateSum(U"2+2", false, context);  // drawn even when unused
    // Five sums at three draws each: 15.
    EXPECT_EQ(draws, 15);

    EvaluateSum(U"(RND)", true, context);  // inner: no clean-up, no draws
    // The answer phrase is answered without any draw.
    EvaluateSum(U"what is the answer to the ultimate question?", false, context);
    // 501 characters pass the length limit, so the sum fails without drawing.
    EvaluateSum(std::u32string(501, U'1'), false, context);
    // None of the three calls above drew, so the count stays 15.
    EXPECT_EQ(draws, 15);
}

// Within one sum the same keyword yields the same number, so RND-RND is 0 whatever the
// clock-seeded source gives; RND itself stays in [0, 1).
TEST(EvaluateSum, OneNumberPerKeywordAndSum)
{
    EvalContext context;
    context.random = clockSeededRandom();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(EvaluateSum(U"RND-RND", false, context).text, "0");
        EXPECT_EQ(EvaluateSum(U"RANDOM-RANDOM+RAND-RAND", false, context).text, "0");
        const EvalResult r = EvaluateSum(U"RND", false, context);
        ASSERT_TRUE(r.success);
        const double v = std::stod(r.text);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 1);
    }
    // An empty source is replaced by a clock-seeded one.
    EvalContext bare;
    // After the call the context holds a source of its own.
    EXPECT_TRUE(EvaluateSum(U"RND", false, bare).success);
    EXPECT_TRUE(bare.random);
}

// The limit is 500 characters, counted as code points before trimming: "1×2" plus 497 spaces
// passes, one more space fails, though × takes two bytes in UTF-8.
TEST(EvaluateSum, LengthLimitCountsCharactersOfTheUntrimmedSum)
{
    const std::u32string sum = U"1×2";  // three characters, more bytes in UTF-8
    const std::u32string at500 = sum + std::u32string(497, U' ');
    const std::u32string at501 = at500 + U' ';
    EvalContext context;
    context.random = [] { return 0.0f; };
    EXPECT_EQ(EvaluateSum(at500, false, context).text, "2");
    const EvalResult r = EvaluateSum(at501, false, context);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.text, "Sorry, this sum is too long to be processed");
}

TEST(EvaluateSum, DeepBrackets)
{
    EvalContext context;
    context.random = [] { return 0.0f; };
    // 249 levels round one number: 499 characters.
    const std::u32string deep = std::u32string(249, U'(') + U"1" + std::u32string(249, U')');
    // 249 bracket pairs round "1" come to 499 characters, inside the limit.
    EXPECT_EQ(EvaluateSum(deep, false, context).text, "1");
    // Work at every level: (1+(1+(...))) with 125 levels.
    std::u32string chain = U"1";
    // Each wrap adds four characters, "(1+" and ")": 1 + 124 * 4 = 497, with 125 ones to add.
    for (int i = 0; i < 124; ++i)
        chain = U"(1+" + chain + U")";
    ASSERT_LE(chain.size(), 500u);
    EXPECT_EQ(EvaluateSum(chain, false, context).text, "125");
    // Every character a bracket.
    EXPECT_EQ(EvaluateSum(std::u32string(250, U'(') + std::u32string(250, U')'), false, context).text, "Syntax Error");
    // 500 opening brackets with none closed, round or square, fail as syntax errors.
    EXPECT_EQ(EvaluateSum(std::u32string(500, U'('), false, context).text, "Syntax Error");
    EXPECT_EQ(EvaluateSum(std::u32string(500, U'['), false, context).text, "Syntax Error");
    // Inner calls have no length limit; nesting beyond the evaluator's room is out of memory.
    const std::u32string tooDeep = std::u32string(5000, U'(') + U"1" + std::u32string(5000, U')');
    // An inner call (true) has no 500-character limit, so all 10001 characters reach the evaluator
    // and nesting 5000 deep ends in "Out of memory".
    const EvalResult r = EvaluateSum(tooDeep, true, context);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.text, "Out of memory");
}

// Each byte that cannot start or continue a valid sequence becomes one U+FFFD: a cut-short
// sequence yields one per byte, as do overlong forms, encoded surrogates and values above
// U+10FFFF.
TEST(DecodeUtf8, InvalidBytesBecomeOneReplacementEach)
{
    // The literal is split after \x97 so the 3 is not taken into the hex escape.
    EXPECT_EQ(decodeUtf8("2\xC3\x97" "3"), U"2×3");
    EXPECT_EQ(decodeUtf8("\xF0\x9F\x98\x80"), U"\U0001F600");
    // Split for the same reason: b is a hexadecimal digit.
    EXPECT_EQ(decodeUtf8("a\xFF" "b"), U"a\uFFFD" "b");
    EXPECT_EQ(decodeUtf8("\xE2\x82"), U"\uFFFD\uFFFD");          // cut short
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");          // overlong
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD"); // surrogate
    EXPECT_EQ(decodeUtf8("\xF4\x90\x80\x80"), U"\uFFFD\uFFFD\uFFFD\uFFFD"); // beyond U+10FFFF
}

} // namespace
