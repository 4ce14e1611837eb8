/*
 * Works out a calculator sum from its text, as a reference for tests. tokens() splits the text
 * into numbers, words, one-character operators and comparison runs. Parser then works out values
 * during a recursive descent whose nesting follows the rank steps, from the logic words down to
 * primaries. Every failure travels in an R together with its step and order, so the fault met
 * first wins. evaluate() also rejects leftover tokens and rounds the answer to 12 places, while
 * function(), keywords() and message() give direct access to the function table and the error
 * texts.
 */
#include "ReferenceEval.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace Reference {
namespace {

constexpr double Pi = 3.14159265359; // the calculator's pi, also in the angle conversions

// ---- Functions by their textbook definitions ------------------------------------------

struct Fn {
    // Compared exactly with upper-case word tokens, since tokens() upper-cases the whole sum
    // before splitting it.
    std::string_view keyword;
    // Takes the argument and the degrees flag, and reports domain faults in the returned Outcome
    // rather than by throwing.
    std::function<Outcome(double x, bool degrees)> f;
};

// Both leave the last Outcome field false; only evaluate sets it true, and only for a bare TRUE or
// FALSE answer.
Outcome ok(double v) { return {Error::None, v, false}; }
Outcome err(Error e) { return {e, 0, false}; }

double toRadians(double x, bool degrees)
{
    if (!degrees)
        return x;
    // Degrees are first reduced with floor, so negative angles land in [0, 360): for example -90
    // becomes -90 - (-1)*360 = 270 before conversion. Radians pass through unreduced.
    return (x - std::floor(x / 360) * 360) * Pi / 180;
}
double toDegrees(double x, bool degrees) { return degrees ? x * 180 / Pi : x; }

// Only an exact zero counts, so COSEC 0 is Division, while SEC 90 in degrees divides by a tiny
// nonzero cosine.
Outcome reciprocal(double v) { return v == 0 ? err(Error::Division) : ok(1 / v); }
// log(DBL_MAX) is about 709.78, beyond which cosh and sinh overflow. Every hyperbolic function
// here uses the same bound, even those whose values stay finite.
bool hyperbolicOverflows(double x) { return std::fabs(x) > std::log(DBL_MAX); }

const std::vector<Fn> &functions()
{
    using D = double;
    // Built once on first use and kept in alphabetical order; the parser, function() and
    // keywords() all share it.
    static const std::vector<Fn> table = {
        {"ABS", [](D x, bool) { return ok(std::fabs(x)); }},
        {"ARCCOS", [](D x, bool d) { return std::fabs(x) > 1 ? err(Error::Maths) : ok(toDegrees(std::acos(x), d)); }},
        {"ARCCOSEC", [](D x, bool d) { return std::fabs(x) < 1 ? err(Error::Maths) : ok(toDegrees(std::asin(1 / x), d)); }},
        {"ARCCOTAN", [](D x, bool d) { return ok(toDegrees(M_PI / 2 - std::atan(x), d)); }},
        {"ARCSEC", [](D x, bool d) { return std::fabs(x) < 1 ? err(Error::Maths) : ok(toDegrees(std::acos(1 / x), d)); }},
        {"ARCSIN", [](D x, bool d) { return std::fabs(x) > 1 ? err(Error::Maths) : ok(toDegrees(std::asin(x), d)); }},
        {"ATN", [](D x, bool d) { return ok(toDegrees(std::atan(x), d)); }},
        {"COS", [](D x, bool d) { return ok(std::cos(toRadians(x, d))); }},
        {"COSEC", [](D x, bool d) { return reciprocal(std::sin(toRadians(x, d))); }},
        {"COTAN", [](D x, bool d) { return reciprocal(std::tan(toRadians(x, d))); }},
        {"EXP", [](D x, bool) { return ok(std::exp(x)); }},
        {"FIX", [](D x, bool) { return ok(std::trunc(x)); }},
        {"HARCCOS", [](D x, bool) { return x < 1 ? err(Error::Maths) : ok(std::acosh(x)); }},
        {"HARCCOSEC", [](D x, bool) { return x == 0 ? err(Error::Division) : ok(std::asinh(1 / x)); }},
        {"HARCCOTAN", [](D x, bool) {
             // The x == 1 test comes first, so 1 gives Division while -1 and 0 give Maths.
             return x == 1 ? err(Error::Division) : std::fabs(x) <= 1 ? err(Error::Maths) : ok(std::atanh(1 / x));
         }},
        {"HARCSEC", [](D x, bool) {
             // Only arguments in (0, 1] are accepted; 0 itself is Division rather than Maths.
             return x == 0 ? err(Error::Division) : (x < 0 || x > 1) ? err(Error::Maths) : ok(std::acosh(1 / x));
         }},
        {"HARCSIN", [](D x, bool) { return ok(std::asinh(x)); }},
        {"HARCTAN", [](D x, bool) {
             // As with HARCCOTAN, 1 is Division while -1 falls to the Maths branch.
             return x == 1 ? err(Error::Division) : std::fabs(x) >= 1 ? err(Error::Maths) : ok(std::atanh(x));
         }},
        {"HCOS", [](D x, bool) { return hyperbolicOverflows(x) ? err(Error::Overflow) : ok(std::cosh(x)); }},
        {"HCOSEC", [](D x, bool) { return hyperbolicOverflows(x) ? err(Error::Overflow) : reciprocal(std::sinh(x)); }},
        {"HCOTAN", [](D x, bool) { return hyperbolicOverflows(x) ? err(Error::Overflow) : reciprocal(std::tanh(x)); }},
        {"HSEC", [](D x, bool) { return hyperbolicOverflows(x) ? err(Error::Overflow) : ok(1 / std::cosh(x)); }},
        {"HSIN", [](D x, bool) { return hyperbolicOverflows(x) ? err(Error::Overflow) : ok(std::sinh(x)); }},
        {"HTAN", [](D x, bool) { return hyperbolicOverflows(x) ? err(Error::Overflow) : ok(std::tanh(x)); }},
        {"INT", [](D x, bool) { return ok(std::floor(x)); }},
        {"LN", [](D x, bool) { return x <= 0 ? err(Error::Maths) : ok(std::log(x)); }},
        {"LOG", [](D x, bool) { return x <= 0 ? err(Error::Maths) : ok(std::log10(x)); }},
        {"SEC", [](D x, bool d) { return reciprocal(std::cos(toRadians(x, d))); }},
        {"SGN", [](D x, bool) { return ok(x < 0 ? -1 : x > 0 ? 1 : 0); }},
        {"SIN", [](D x, bool d) { return ok(std::sin(toRadians(x, d))); }},
        {"SQR", [](D x, bool) { return x < 0 ? err(Error::Maths) : ok(std::sqrt(x)); }},
        {"TAN", [](D x, bool d) { return ok(std::tan(toRadians(x, d))); }},
    };
    return table;
}

// A linear scan that returns a pointer into the static table, which stays valid for the program's
// life. Words such as PI, TRUE or MOD give null.
const Fn *findFunction(std::string_view word)
{
    for (const Fn &fn : functions())
        if (fn.keyword == word)
            return &fn;
    return nullptr;
}

// ---- Numbers as the calculator holds them -------------------------------------------------

// The value written with 15 significant digits and read back.
double fifteenDigits(double v)
{
    // Returning literal 0 also turns a negative zero into a positive one.
    if (v == 0)
        return 0;
    char buf[64];
    // One digit before the point plus 14 after makes 15 significant digits: 0.1 + 0.2 prints as
    // 3.00000000000000e-01 and reads back as 0.3.
    std::snprintf(buf, sizeof buf, "%.14e", v);
    return std::strtod(buf, nullptr);
}

double roundTo12Places(double v)
{
    const double scaled = v * 1e12;
    // Once v * 1e12 is no longer finite, v is returned unrounded. Otherwise 2/3 becomes
    // 666666666667 / 1e12 = 0.666666666667.
    return std::isfinite(scaled) ? std::nearbyint(scaled) / 1e12 : v; // ties to even
}

// ---- Tokens ---------------------------------------------------------------------------

enum class Kind { Number, Word, Op, Compare, End };

// number is set only for Number tokens, and the three flags only for Compare tokens.
struct Token {
    Kind kind;
    double number = 0;
    std::string word = {}; // keyword, or the operator character
    bool less = false, equal = false, greater = false;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::vector<Token> tokens(std::string_view sum)
{
    // Letters are upper-cased, so keywords and the E or H after & are matched regardless of case.
    std::string s(sum);
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ') {
            ++i;
        } else if (isDigit(c) || c == '.') {
            std::size_t j = i;
            while (j < s.size() && (isDigit(s[j]) || s[j] == '.'))
                ++j;
            // E is taken as an exponent only when digits follow, after an optional sign. In 2EXP
            // 1, the E is left to start the word EXP.
            if (j < s.size() && s[j] == 'E') {
                std::size_t k = j + 1;
                if (k < s.size() && (s[k] == '+' || s[k] == '-'))
                    ++k;
                if (k < s.size() && isDigit(s[k])) {
                    while (k < s.size() && isDigit(s[k]))
                        ++k;
                    j = k;
                }
            }
            out.push_back({Kind::Number, std::strtod(s.substr(i, j - i).c_str(), nullptr)});
            i = j;
        } else if (c == '&' && i + 1 < s.size() && (s[i + 1] == 'H' || s[i + 1] == 'O')) {
            const bool hex = s[i + 1] == 'H';
            std::size_t j = i + 2;
            double v = 0;
            while (j < s.size() && (hex ? (isDigit(s[j]) || (s[j] >= 'A' && s[j] <= 'F')) : (s[j] >= '0' && s[j] <= '7'))) {
                v = v * (hex ? 16 : 8) + (isDigit(s[j]) ? s[j] - '0' : s[j] - 'A' + 10);
                ++j;
            }
            out.push_back({Kind::Number, v});
            i = j;
        } else if (c >= 'A' && c <= 'Z') {
            std::size_t j = i;
            while (j < s.size() && s[j] >= 'A' && s[j] <= 'Z')
                ++j;
            Token t{Kind::Word};
            t.word = s.substr(i, j - i);
            out.push_back(t);
            i = j;
        } else if (c == '<' || c == '=' || c == '>') {
            Token t{Kind::Compare};
            while (i < s.size() && (s[i] == '<' || s[i] == '=' || s[i] == '>' || s[i] == ' ')) {
                t.less |= s[i] == '<';
                t.equal |= s[i] == '=';
                t.greater |= s[i] == '>';
                ++i;
            }
            out.push_back(t);
        } else {
            Token t{Kind::Op};
            t.word = std::string(1, c);
            out.push_back(t);
            ++i;
        }
    }
    // The End sentinel lets peek() run to the last token without a bounds check.
    out.push_back({Kind::End});
    return out;
}

// ---- Parsing and working out ------------------------------------------------------------
// Everything is worked out while parsing. A failure carries the place where the
// calculator meets it: its rank step, then its order within the step (leftmost first, or
// rightmost first for functions and NOT), so that of several faults in one sum the one
// the calculator reaches first is reported.

struct Value {
    double v = 0;
    bool truth = false; // TRUE/FALSE, possibly with signs in front
    bool bare = false;  // exactly TRUE or FALSE: an answer True or False
};

// A default R is a success worth 0. A failure's step and order decide which fault is reported.
struct R {
    bool ok = true;
    Value value;
    Error error = Error::None;
    int step = 0;
    int order = 0;
};

R good(double v) { return R{true, {v, false, false}}; }
// TRUE is held as -1 and FALSE as 0, so the bitwise logic words act on them as all-ones and
// all-zeros.
R truthValue(bool t) { return R{true, {t ? -1.0 : 0.0, true, true}}; }

// Functions and NOT store a negated token index as their order, so within one step the rightmost
// of them sorts first.
bool before(const R &a, const R &b) { return a.step != b.step ? a.step < b.step : a.order < b.order; }
// When both operands fail, the earlier-placed failure is kept; otherwise the failing one is kept,
// or b when both succeed.
R firstFailure(const R &a, const R &b)
{
    if (!a.ok && !b.ok)
        return before(a, b) ? a : b;
    return a.ok ? b : a;
}

struct Fault {
    Error error;
};

// Throws rather than returns, so the Fault is caught in apply() and given the step and order
// there.
double checked(double v)
{
    if (std::isnan(v))
        throw Fault{Error::Maths};
    if (std::isinf(v))
        throw Fault{Error::Overflow};
    return v;
}

std::int64_t toInt32(double v)
{
    const double r = std::nearbyint(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw Fault{Error::Overflow};
    return std::int64_t(r);
}

// Lower numbers are met first when faults compete; logic() derives its steps as Imp - level.
enum Step { Brackets = 1, Factorial, Percent, Functions, Power, Product, IntDiv, Mod, Additive, Compare, Not,
            And, Or, Xor, Eqv, Imp };

class Parser {
public:
    Parser(std::vector<Token> t, bool degrees) : m_t(std::move(t)), m_degrees(degrees) {}

    // A leading sign is held in m_startSign so postfix() applies it to the first primary before
    // any power: -2^2 is (-2)^2 = 4. It is cleared afterwards so it cannot reach later operands.
    R sum()
    {
        if (peekOp("+") || peekOp("-"))
            m_startSign = m_t[m_i++].word == "-" ? -1 : 1;
        R r = logic(0);
        m_startSign = 0;
        return r;
    }
    bool atEnd() const { return m_t[m_i].kind == Kind::End; }
    // Needed because a syntax R can be replaced, for instance when primary() re-places a failure
    // inside brackets at the Brackets step.
    bool syntaxFault = false;

private:
    const Token &peek() const { return m_t[m_i]; }
    bool peekOp(const char *op) const { return peek().kind == Kind::Op && peek().word == op; }
    bool peekWord(std::string_view w) const { return peek().kind == Kind::Word && peek().word == w; }
    bool peekFunction() const { return peek().kind == Kind::Word && findFunction(peek().word); }

    R syntax()
    {
        syntaxFault = true;
        // Step 0 sorts before every real step, so a syntax fault beats any other fault.
        return R{false, {}, Error::Syntax, 0, 0};
    }

    // Works out op on values that are known, catching its fault with its place.
    template <typename F>
    R apply(int step, int order, std::initializer_list<const R *> operands, F f)
    {
        // Starts as a success and folds in each operand's failure, so f never runs on a failed
        // operand.
        R failed;
        for (const R *o : operands)
            failed = firstFailure(failed, *o);
        if (!failed.ok)
            return failed;
        try {
            return f();
        } catch (const Fault &fault) {
            return R{false, {}, fault.error, step, order};
        }
    }

    // Indexed by level, from the loosest binding (IMP) to the tightest (AND).
    static constexpr std::string_view logicWords[5] = {"IMP", "EQV", "XOR", "OR", "AND"};

    // Each level loops left-associatively over its word and recurses one level tighter; level 5
    // hands over to NOT. Both operands are taken as 32-bit integers. The result is a truth value
    // only when both sides are, so 6 AND 3 gives 2 and TRUE AND FALSE gives a bare FALSE.
    R logic(int level)
    {
        if (level == 5)
            return logicalNot();
        R l = logic(level + 1);
        while (peekWord(logicWords[level])) {
            const int at = int(m_i++);
            R r = logic(level + 1);
            l = apply(Imp - level, at, {&l, &r}, [&] {
                const std::int64_t x = toInt32(l.value.v), y = toInt32(r.value.v);
                std::int32_t v = 0;
                switch (level) {
                case 4: v = std::int32_t(x & y); break;
                case 3: v = std::int32_t(x | y); break;
                case 2: v = std::int32_t(x ^ y); break;
                case 1: v = ~std::int32_t(x ^ y); break;
                default: v = ~std::int32_t(x) | std::int32_t(y); break;
                }
                return l.value.truth && r.value.truth ? truthValue(v != 0) : good(v);
            });
        }
        return l;
    }

    // Recursion allows NOT NOT x. NOT 0 gives -1, and NOT TRUE gives a bare FALSE.
    R logicalNot()
    {
        if (!peekWord("NOT"))
            return comparison();
        const int at = int(m_i++);
        R a = logicalNot();
        return apply(Not, -at, {&a}, [&] {
            const std::int32_t v = ~std::int32_t(toInt32(a.value.v));
            return a.value.truth ? truthValue(v != 0) : good(v);
        });
    }

    R comparison()
    {
        R l = additive();
        while (peek().kind == Kind::Compare) {
            const Token op = peek();
            const int at = int(m_i++);
            R r = additive();
            // A run holding <, = and > together is a syntax fault, and it ends the whole
            // comparison at once.
            if (op.less && op.equal && op.greater)
                return syntax();
            l = apply(Compare, at, {&l, &r}, [&] {
                const double a = l.value.v, b = r.value.v;
                // In a chain, the earlier truth value (-1 or 0) is compared with the next operand,
                // so 1<2<3 is -1<3, which is TRUE.
                return truthValue((op.equal && a == b) || (op.greater && a > b) || (op.less && a < b));
            });
        }
        return l;
    }

    R additive()
    {
        R l = modulo();
        while (peekOp("+") || peekOp("-")) {
            const int at = int(m_i);
            // A run of signs collapses by counting minus signs: 5--3 is 8 and 5+-3 is 2. The order
            // is the index of the first sign.
            int minus = 0;
            while (peekOp("+") || peekOp("-"))
                minus += m_t[m_i++].word == "-";
            R r = modulo();
            l = apply(Additive, at, {&l, &r}, [&] {
                return good(fifteenDigits(checked(minus % 2 ? l.value.v - r.value.v : l.value.v + r.value.v)));
            });
        }
        return l;
    }

    // MOD binds tighter than + and -, and looser than \. Operands are rounded first, and the
    // remainder takes the dividend's sign, so 7.6 MOD 3 is 8 MOD 3 = 2 and -7 MOD 3 is -1.
    R modulo()
    {
        R l = integerDivision();
        while (peekWord("MOD")) {
            const int at = int(m_i++);
            R r = integerDivision();
            l = apply(Mod, at, {&l, &r}, [&] {
                const std::int64_t x = toInt32(l.value.v), y = toInt32(r.value.v);
                if (y == 0)
                    throw Fault{Error::Division};
                return good(double(x % y));
            });
        }
        return l;
    }

    // Integer division truncates toward zero, so -7\2 is -3.
    R integerDivision()
    {
        R l = product();
        while (peekOp("\\")) {
            const int at = int(m_i++);
            R r = product();
            l = apply(IntDiv, at, {&l, &r}, [&] {
                const std::int64_t x = toInt32(l.value.v), y = toInt32(r.value.v);
                if (y == 0)
                    throw Fault{Error::Division};
                return good(double(x / y));
            });
        }
        return l;
    }

    // Does the token before the current one end a value in front of a "(", PI or number
    // that multiplies it?
    bool implicitProduct() const
    {
        // Callers ensure m_i > 0. Cases that multiply include 2(3), 2PI, 3!PI, TRUE SIN 0, (2)3
        // and PI 2. Two bare numbers such as 2 3 do not, so the second is left over and evaluate()
        // reports Syntax.
        const Token &prev = m_t[m_i - 1];
        const bool closes = (prev.kind == Kind::Op && (prev.word == ")" || prev.word == "!" || prev.word == "%")) ||
                            (prev.kind == Kind::Word && prev.word == "PI");
        const bool number = prev.kind == Kind::Number;
        const bool truth = prev.kind == Kind::Word && (prev.word == "TRUE" || prev.word == "FALSE");
        if (peekOp("(") || peekWord("PI"))
            return number || closes;
        if (peekFunction())
            return number || closes || truth;
        if (peek().kind == Kind::Number)
            return prev.kind == Kind::Op ? prev.word == ")" : prev.kind == Kind::Word && prev.word == "PI";
        return false;
    }

    // An explicit * or / takes a signed operand, as in 2*-3, while an implicit product takes an
    // unsigned power. In both cases the order is the index of the token after the left operand.
    R product()
    {
        R l = signedPower();
        for (;;) {
            bool divide = false;
            R r;
            int at = int(m_i);
            if (peekOp("*") || peekOp("/")) {
                divide = m_t[m_i++].word == "/";
                r = signedPower();
            } else if (m_i > 0 && implicitProduct()) {
                r = power();
            } else {
                return l;
            }
            l = apply(Product, at, {&l, &r}, [&] {
                const double a = l.value.v, b = r.value.v;
                if (divide && b == 0)
                    throw Fault{a == 0 ? Error::Overflow : Error::Division};
                return good(fifteenDigits(checked(divide ? a / b : a * b)));
            });
        }
    }

    // Leaves failures untouched. Clearing bare makes -TRUE an ordinary number, while truth still
    // marks it for the logic words.
    static R negated(R r, int sign)
    {
        if (sign && r.ok) {
            r.value.v = sign < 0 ? -r.value.v : r.value.v;
            r.value.v += 0.0; // no negative zero
            r.value.bare = false;
        }
        return r;
    }

    // Takes at most one sign; further signs are left to fail as syntax in primary().
    int sign()
    {
        if (peekOp("+") || peekOp("-"))
            return m_t[m_i++].word == "-" ? -1 : 1;
        return 0;
    }

    // A sign in front of an operand in the middle of a sum applies to the power after it:
    // 2*-3^2 is 2 * -(3^2).
    R signedPower()
    {
        const int s = sign();
        return negated(power(), s);
    }

    // Left-associative, so 2^3^2 is (2^3)^2 = 64. The exponent may carry one sign: 2^-1 = 0.5.
    R power()
    {
        R l = postfix();
        while (peekOp("^")) {
            const int at = int(m_i++);
            const int s = sign();
            R r = negated(postfix(), s);
            l = apply(Power, at, {&l, &r}, [&] {
                const double a = l.value.v, b = r.value.v;
                // A negative base needs a whole exponent, so (-8)^(1/3) is Maths, and 0 to a
                // negative power is Division.
                if (a < 0 && b != std::floor(b))
                    throw Fault{Error::Maths};
                if (a == 0 && b < 0)
                    throw Fault{Error::Division};
                return good(fifteenDigits(checked(std::pow(a, b))));
            });
        }
        return l;
    }

    R postfix()
    {
        // Taken once and cleared, so only the first primary of a sum receives the leading sign.
        const int startSign = m_startSign;
        m_startSign = 0;
        R p = negated(primary(), startSign); // a sign at the very start belongs to the number
        while (peekOp("!")) {
            const int at = int(m_i++);
            p = apply(Factorial, at, {&p}, [&] {
                const double v = p.value.v;
                // Factorials may repeat (3!! = 720). The range test comes before the negativity
                // test, so -40000! is Overflow, and -3! with a leading sign is Maths. A large
                // value such as 171! overflows inside checked().
                if (p.value.truth || v != std::floor(v))
                    throw Fault{Error::Maths};
                if (v < -32768 || v > 32767)
                    throw Fault{Error::Overflow};
                if (v < 0)
                    throw Fault{Error::Maths};
                double f = 1;
                for (int i = 2; i <= int(v); ++i)
                    f = checked(f * i);
                return good(fifteenDigits(f));
            });
        }
        // At most one %, taken after any factorials: 50% is 0.5.
        if (peekOp("%")) {
            const int at = int(m_i++);
            p = apply(Percent, at, {&p}, [&] {
                if (p.value.truth)
                    throw Fault{Error::Maths};
                return good(fifteenDigits(p.value.v / 100));
            });
        }
        return p;
    }

    R primary()
    {
        const Token t = peek();
        if (t.kind == Kind::Number) {
            ++m_i;
            return good(t.number);
        }
        if (t.kind == Kind::Op && t.word == "(") {
            const int at = int(m_i++);
            // The inner sum() clears m_startSign on return, so its earlier value is put back here.
            const int outerSign = m_startSign;
            R inner = sum();
            m_startSign = outerSign;
            if (!peekOp(")"))
                return syntax();
            ++m_i;
            if (!inner.ok)
                return R{false, {}, inner.error, Brackets, at};
            if (inner.value.bare)
                return inner;
            // A bracket rounds its value to 12 places and then to 15 digits, so (1/3) is
            // 0.333333333333. A bare truth value passes through unchanged.
            return good(fifteenDigits(roundTo12Places(inner.value.v)));
        }
        if (t.kind == Kind::Word) {
            ++m_i;
            if (t.word == "TRUE" || t.word == "FALSE")
                return truthValue(t.word == "TRUE");
            if (t.word == "PI")
                return good(Pi);
            if (const Fn *fn = findFunction(t.word)) {
                const int at = int(m_i - 1);
                const int s = sign();
                // The argument is either another function, as in SIN COS 0, or a postfix with one
                // optional sign, so SIN 2^2 is (SIN 2)^2 and SIN -30 is allowed.
                R arg = negated(peekFunction() ? primary() : postfix(), s);
                // The order is the negated index, so the rightmost function is met first.
                return apply(Functions, -at, {&arg}, [&] {
                    const Outcome o = fn->f(arg.value.v, m_degrees);
                    if (o.error != Error::None)
                        throw Fault{o.error};
                    return good(fifteenDigits(checked(o.value)));
                });
            }
        }
        return syntax();
    }

    std::vector<Token> m_t;
    bool m_degrees;
    // The index of the current token; it never passes the End token, because nothing consumes End.
    std::size_t m_i = 0;
    int m_startSign = 0;
};

} // namespace

// Leftover tokens or any syntax flag give Syntax, before any other fault. A bare truth answer is
// returned as -1 or 0 with the last Outcome field set, and any other value is rounded to 12
// places.
Outcome evaluate(std::string_view sum, bool degrees)
{
    Parser p(tokens(sum), degrees);
    const R r = p.sum();
    if (p.syntaxFault || !p.atEnd())
        return err(Error::Syntax);
    if (!r.ok)
        return err(r.error);
    if (r.value.bare)
        return {Error::None, r.value.v, true};
    return ok(roundTo12Places(r.value.v));
}

// Returns the table's raw Outcome, without the 15-digit rounding or the NaN and infinity checks
// that evaluate() applies.
Outcome function(std::string_view keyword, double x, bool degrees)
{
    const Fn *fn = findFunction(keyword);
    return fn ? fn->f(x, degrees) : err(Error::Syntax);
}

const std::string_view *keywords(std::size_t &count)
{
    // Filled once on first call in table order; count is set on every call, and the pointer stays
    // valid for the program's life.
    static std::vector<std::string_view> words;
    if (words.empty())
        for (const Fn &fn : functions())
            words.push_back(fn.keyword);
    count = words.size();
    return words.data();
}

const char *message(Error error)
{
    switch (error) {
    // An Outcome with no error maps to an empty message.
    case Error::None: return "";
    case Error::Syntax: return "Syntax Error";
    case Error::Overflow: return "Overflow (number is too large to handle)";
    case Error::Division: return "Cannot divide by zero";
    case Error::Maths: return "Maths Error";
    }
    return "";
}

} // namespace Reference
