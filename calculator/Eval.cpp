#include "Eval.h"

#include "DerivedMaths.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <random>
#include <system_error>

using namespace std::string_view_literals;

namespace Eval {
namespace {

using Text = std::u32string;
using View = std::u32string_view;

constexpr std::size_t MaxSumLength = 500;
// Brackets nest by recursion. A 500-character sum cannot nest deeper than about 500, so
// this only guards direct inner calls with unbounded text; going deeper is "Out of memory".
constexpr int MaxDepth = 1000;

// The typed sum is empty once cleaned up: a failure with an empty message.
struct EmptySum {};

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isHexDigit(char32_t c) { return isDigit(c) || (c >= U'A' && c <= U'F'); }
bool isOctDigit(char32_t c) { return c >= U'0' && c <= U'7'; }
bool isSign(char32_t c) { return c == U'+' || c == U'-'; }

bool isBoundary(char32_t c)
{
    if (isDigit(c))
        return true;
    switch (c) {
    case U'.': case U'+': case U'-': case U'*': case U'/': case U'\\': case U'^': case U'&':
    case U'#': case U'(': case U')': case U'=': case U'<': case U'>': case U' ':
        return true;
    default:
        return false;
    }
}

Text widen(std::string_view s) { return Text(s.begin(), s.end()); }

[[noreturn]] void fail(ErrorKind kind) { throw EvalError(kind); }

View trimSpaces(View t)
{
    std::size_t b = 0, e = t.size();
    while (b < e && t[b] == U' ')
        ++b;
    while (e > b && t[e - 1] == U' ')
        --e;
    return t.substr(b, e - b);
}

// Replaces every occurrence of `from`, left to right, without looking again at what was
// put in.
void replaceAll(Text &t, View from, View to)
{
    std::size_t pos = t.find(from);
    if (pos == Text::npos)
        return;
    Text out;
    out.reserve(t.size() + 16);
    std::size_t last = 0;
    while (pos != Text::npos) {
        out.append(t, last, pos - last);
        out.append(to);
        last = pos + from.size();
        pos = t.find(from, last);
    }
    out.append(t, last, Text::npos);
    t.swap(out);
}

// ---- Number bodies --------------------------------------------------------------------
// A number text is: spaces, an optional sign with spaces after it, a body, spaces. A body
// is a decimal (digits with at most one "." and at least one digit, optionally followed
// by E, an optional sign and digits), or &H with hexadecimal digits, or &O with octal
// digits. The scans below find the longest body from a fixed start (forwards) or to a
// fixed end (backwards) in one pass, so operand scans never re-test every candidate.

// End of the longest body that starts at b; b when there is none.
std::size_t bodyForward(View t, std::size_t b)
{
    const std::size_t n = t.size();
    if (b >= n)
        return b;
    if (t[b] == U'&') {
        if (b + 1 < n && (t[b + 1] == U'H' || t[b + 1] == U'O')) {
            const bool hex = t[b + 1] == U'H';
            std::size_t i = b + 2;
            while (i < n && (hex ? isHexDigit(t[i]) : isOctDigit(t[i])))
                ++i;
            return i > b + 2 ? i : b;
        }
        return b;
    }
    std::size_t i = b;
    bool dot = false, digit = false;
    while (i < n) {
        if (isDigit(t[i])) {
            digit = true;
            ++i;
        } else if (t[i] == U'.' && !dot) {
            dot = true;
            ++i;
        } else {
            break;
        }
    }
    if (!digit)
        return b;
    if (i < n && t[i] == U'E') {
        std::size_t j = i + 1;
        if (j < n && isSign(t[j]))
            ++j;
        std::size_t k = j;
        while (k < n && isDigit(t[k]))
            ++k;
        if (k > j)
            return k;
    }
    return i;
}

// Leftmost start of a run of digits with at most one "." and at least one digit that
// ends at e; e when there is none.
std::size_t mantissaBackward(View t, std::size_t e)
{
    std::size_t i = e;
    bool dot = false, digit = false;
    while (i > 0) {
        const char32_t c = t[i - 1];
        if (isDigit(c)) {
            digit = true;
            --i;
        } else if (c == U'.' && !dot) {
            dot = true;
            --i;
        } else {
            break;
        }
    }
    return digit ? i : e;
}

// Start of the longest body that ends at e (exclusive); e when there is none.
std::size_t bodyBackward(View t, std::size_t e)
{
    if (e == 0)
        return e;
    const char32_t last = t[e - 1];
    // "&H"/"&O" and a decimal body cannot overlap before the digits, so a hexadecimal or
    // octal body, when there is one, is always the longest.
    if (isHexDigit(last)) {
        std::size_t i = e;
        while (i > 0 && isHexDigit(t[i - 1]))
            --i;
        if (i >= 2 && t[i - 2] == U'&' && t[i - 1] == U'H')
            return i - 2;
        i = e;
        while (i > 0 && isOctDigit(t[i - 1]))
            --i;
        if (i < e && i >= 2 && t[i - 2] == U'&' && t[i - 1] == U'O')
            return i - 2;
    }
    if (!isDigit(last) && last != U'.')
        return e;
    std::size_t best = mantissaBackward(t, e);
    if (isDigit(last)) {
        std::size_t k = e;
        while (k > 0 && isDigit(t[k - 1]))
            --k;
        if (k > 0 && isSign(t[k - 1]))
            --k;
        if (k > 0 && t[k - 1] == U'E') {
            const std::size_t m = mantissaBackward(t, k - 1);
            if (m != k - 1)
                best = std::min(best, m);
        }
    }
    return best;
}

bool startsWithWord(View t, std::size_t at, View word)
{
    return t.size() - at >= word.size() && t.substr(at, word.size()) == word;
}

// Value of a body that bodyForward accepted in full.
double bodyValue(View body)
{
    if (body[0] == U'&') {
        const double radix = body[1] == U'H' ? 16 : 8;
        double v = 0;
        for (std::size_t i = 2; i < body.size(); ++i) {
            const char32_t c = body[i];
            const int d = isDigit(c) ? int(c - U'0') : int(c - U'A') + 10;
            v = Checked(v * radix + d);
        }
        return v;
    }
    std::string ascii(body.begin(), body.end());
    double v = 0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Too large, or too small to be told from zero: decide by the decimal exponent
        // of the first significant digit.
        const std::size_t ePos = ascii.find('E');
        const std::string mant = ascii.substr(0, ePos);
        const std::size_t point = std::min(mant.find('.'), mant.size());
        const std::size_t first = mant.find_first_of("123456789");
        long long exponent = 0;
        if (ePos != std::string::npos) {
            std::size_t i = ePos + 1;
            const bool negative = ascii[i] == '-';
            if (ascii[i] == '+' || ascii[i] == '-')
                ++i;
            for (; i < ascii.size(); ++i)
                exponent = std::min<long long>(exponent * 10 + (ascii[i] - '0'), 1'000'000'000);
            if (negative)
                exponent = -exponent;
        }
        const long long firstPower = first < point ? (long long)(point - first) - 1 : -(long long)(first - point);
        if (first != std::string::npos && firstPower + exponent > 0)
            fail(ErrorKind::Overflow);
        return 0;
    }
    if (ec != std::errc() || ptr != ascii.data() + ascii.size())
        fail(ErrorKind::Syntax);
    return v;
}

// ---- Writing whole numbers and truth values ---------------------------------------------

std::string wholeNumberText(long long v) { return std::to_string(v); }
const char *truthText(bool v) { return v ? "TRUE" : "FALSE"; }

// ---- The evaluation ---------------------------------------------------------------------

std::string evaluateInner(View sum, EvalContext &context, int depth);

View operandText(View t, const LeftOperand &l) { return t.substr(l.start, l.end - l.start); }
View operandText(View t, const RightOperand &r) { return t.substr(r.start, r.end - r.start); }

// Works out a binary operation whose operator occupies [op, op+len) and writes the
// result in place of the operator, its operands and the spaces taken in with them.
template <typename Compute>
void binaryOperation(Text &t, std::size_t op, std::size_t len, bool signAnywhere, Compute compute)
{
    const auto left = ScanLeftOperand(t, op, signAnywhere);
    const auto right = ScanRightOperand(t, op + len);
    if (!left || !right)
        fail(ErrorKind::Syntax);
    const Value a = ReadValue(operandText(t, *left));
    const Value b = ReadValue(operandText(t, *right));
    const std::string result = compute(a, b);
    if (left->closingBracket)
        fail(ErrorKind::Maths);
    t.replace(left->start, right->end - left->start, widen(result));
}

// Two passes, in this order: a "*" in front of a "(" that follows a digit, ".", ")", "%"
// or "!"; then a "*" after a ")" that a digit, ".", "(" or "&" follows. The second pass
// sees what the first inserted, so (2)(3) gets one "*", not two.
void implicitMultiplication(Text &t)
{
    if (t.find_first_of(U"()") == Text::npos)
        return;
    Text out;
    out.reserve(t.size() + 8);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char32_t c = t[i];
        if (c == U'(' && i > 0) {
            const char32_t b = t[i - 1];
            if (isDigit(b) || b == U'.' || b == U')' || b == U'%' || b == U'!')
                out.push_back(U'*');
        }
        out.push_back(c);
    }
    t.clear();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char32_t c = out[i];
        t.push_back(c);
        if (c == U')' && i + 1 < out.size()) {
            const char32_t a = out[i + 1];
            if (isDigit(a) || a == U'.' || a == U'(' || a == U'&')
                t.push_back(U'*');
        }
    }
}

void brackets(Text &t, EvalContext &context, int depth)
{
    std::size_t from = 0;
    std::size_t open;
    while ((open = t.find(U'(', from)) != Text::npos) {
        if (open + 1 == t.size())
            fail(ErrorKind::Syntax);
        int level = 1;
        std::size_t close = open + 1;
        for (; close < t.size(); ++close) {
            if (t[close] == U'(') {
                ++level;
            } else if (t[close] == U')') {
                if (level == 1)
                    break;
                --level;
            }
        }
        if (close == t.size())
            fail(ErrorKind::Syntax);
        const std::string answer = evaluateInner(View(t).substr(open + 1, close - open - 1), context, depth + 1);
        Text replacement;
        replacement.reserve(answer.size() + 2);
        replacement.push_back(U' ');
        replacement.append(answer.begin(), answer.end());
        replacement.push_back(U' ');
        t.replace(open, close - open + 1, replacement);
        from = open + 1;
    }
}

void postfix(Text &t)
{
    std::size_t op;
    while ((op = t.find(U'!')) != Text::npos) {
        const auto left = ScanLeftOperand(t, op, false);
        if (!left)
            fail(ErrorKind::Maths);
        const Value v = ReadValue(operandText(t, *left));
        if (v.truth || v.number != std::floor(v.number))
            fail(ErrorKind::Maths);
        if (v.number < -32768 || v.number > 32767)
            fail(ErrorKind::Overflow);
        const std::string result = NumberToText(Factorial(int(v.number)));
        if (left->closingBracket)
            fail(ErrorKind::Maths);
        t.replace(left->start, op + 1 - left->start, widen(result));
    }
    while ((op = t.find(U'%')) != Text::npos) {
        const auto left = ScanLeftOperand(t, op, false);
        if (!left)
            fail(ErrorKind::Maths);
        const Value v = ReadValue(operandText(t, *left));
        if (v.truth)
            fail(ErrorKind::Maths);
        const std::string result = NumberToText(v.number / 100);
        if (left->closingBracket)
            fail(ErrorKind::Maths);
        t.replace(left->start, op + 1 - left->start, widen(result));
    }
}

void functions(Text &t, const EvalContext &context)
{
    for (const auto &entry : DerivedMaths::FunctionTable()) {
        for (;;) {
            const std::size_t k = FindKeyword(t, entry.keyword);
            if (k == npos)
                break;
            const auto arg = ScanRightOperand(t, k + entry.keyword.size());
            if (!arg)
                break;
            const Value v = ReadValue(operandText(t, *arg));
            const double result = Checked(entry.compute(v.number, context));
            t.replace(k, arg->end - k, widen(NumberToText(result)));
        }
    }
}

double power(double a, double b)
{
    if (a < 0 && b != std::floor(b))
        fail(ErrorKind::Maths);
    if (a == 0 && b < 0)
        fail(ErrorKind::Division); // 0 to a negative power is 1 / 0
    return Checked(std::pow(a, b));
}

void additive(Text &t)
{
    std::size_t from = 0;
    for (;;) {
        const std::size_t op = t.find_first_of(U"+-", from);
        if (op == Text::npos)
            return;
        if (op == 0) { // a sign
            from = op + 1;
            continue;
        }
        if (t[op - 1] == U'E' && (op < 2 || (t[op - 2] != U'U' && t[op - 2] != U'S'))) {
            from = op + 1; // the sign of an exponent, as in 1E-05
            continue;
        }
        if (op + 1 == t.size())
            fail(ErrorKind::Syntax);
        std::size_t runEnd = op;
        int minus = 0;
        while (runEnd < t.size() && (isSign(t[runEnd]) || t[runEnd] == U' ')) {
            minus += t[runEnd] == U'-';
            ++runEnd;
        }
        const auto left = ScanLeftOperand(t, op, true);
        const auto right = ScanRightOperand(t, runEnd);
        if (!left || !right) {
            from = op + 1;
            continue;
        }
        const Value a = ReadValue(operandText(t, *left));
        const Value b = ReadValue(operandText(t, *right));
        const std::string result = NumberToText(Checked(minus % 2 ? a.number - b.number : a.number + b.number));
        if (left->closingBracket)
            fail(ErrorKind::Maths);
        t.replace(left->start, right->end - left->start, widen(result));
        from = 0;
    }
}

void comparisons(Text &t)
{
    for (;;) {
        const std::size_t op = t.find_first_of(U"<=>", 1);
        if (op == Text::npos)
            return;
        std::size_t runEnd = op;
        bool less = false, equal = false, greater = false;
        for (; runEnd < t.size(); ++runEnd) {
            const char32_t c = t[runEnd];
            if (c == U'<')
                less = true;
            else if (c == U'=')
                equal = true;
            else if (c == U'>')
                greater = true;
            else if (c != U' ')
                break;
        }
        if (less && equal && greater)
            fail(ErrorKind::Syntax);
        binaryOperation(t, op, runEnd - op, true, [&](Value a, Value b) -> std::string {
            const bool holds = (equal && a.number == b.number) || (greater && a.number > b.number) ||
                               (less && a.number < b.number);
            return truthText(holds);
        });
    }
}

void logicalNot(Text &t)
{
    for (;;) {
        const std::size_t k = FindKeyword(t, U"NOT");
        if (k == npos)
            return;
        const auto arg = ScanRightOperand(t, k + 3);
        if (!arg)
            return;
        const Value v = ReadValue(operandText(t, *arg));
        const std::int32_t r = ~ToInt32(v.number);
        const std::string result = v.truth ? truthText(r != 0) : NumberToText(r);
        t.replace(k, arg->end - k, widen(result));
    }
}

void logical(Text &t)
{
    static constexpr std::array<View, 5> keywords = {U"AND"sv, U"OR"sv, U"XOR"sv, U"EQV"sv, U"IMP"sv};
    for (std::size_t which = 0; which < keywords.size(); ++which) {
        const View keyword = keywords[which];
        for (;;) {
            const std::size_t k = FindKeyword(t, keyword);
            if (k == npos)
                break;
            binaryOperation(t, k, keyword.size(), true, [&](Value a, Value b) -> std::string {
                const std::int32_t x = ToInt32(a.number);
                const std::int32_t y = ToInt32(b.number);
                std::int32_t r = 0;
                switch (which) {
                case 0: r = x & y; break;
                case 1: r = x | y; break;
                case 2: r = x ^ y; break;
                case 3: r = ~(x ^ y); break;
                default: r = ~x | y; break;
                }
                return a.truth && b.truth ? std::string(truthText(r != 0)) : NumberToText(r);
            });
        }
    }
}

// Steps after the clean-up, for every evaluation: implicit multiplication, brackets,
// postfix operators, functions, the operators rank by rank, and the answer.
std::string evaluateText(Text t, EvalContext &context, int depth)
{
    if (depth > MaxDepth)
        fail(ErrorKind::Memory);
    implicitMultiplication(t);
    brackets(t, context, depth);
    postfix(t);
    functions(t, context);

    std::size_t op;
    while ((op = t.find(U'^')) != Text::npos)
        binaryOperation(t, op, 1, false, [](Value a, Value b) { return NumberToText(power(a.number, b.number)); });
    while ((op = t.find_first_of(U"*/")) != Text::npos) {
        const bool divide = t[op] == U'/';
        binaryOperation(t, op, 1, false, [divide](Value a, Value b) {
            if (!divide)
                return NumberToText(Checked(a.number * b.number));
            if (b.number == 0)
                fail(a.number == 0 ? ErrorKind::Overflow : ErrorKind::Division);
            return NumberToText(Checked(a.number / b.number));
        });
    }
    // Quotient and remainder are worked out in 64 bits, so -2147483648 \ -1 gives
    // 2147483648 instead of overflowing the 32-bit division.
    while ((op = t.find(U'\\')) != Text::npos) {
        binaryOperation(t, op, 1, false, [](Value a, Value b) {
            const std::int64_t x = ToInt32(a.number);
            const std::int64_t y = ToInt32(b.number);
            if (y == 0)
                fail(ErrorKind::Division);
            return wholeNumberText(x / y);
        });
    }
    while ((op = FindKeyword(t, U"MOD")) != npos) {
        binaryOperation(t, op, 3, false, [](Value a, Value b) {
            const std::int64_t x = ToInt32(a.number);
            const std::int64_t y = ToInt32(b.number);
            if (y == 0)
                fail(ErrorKind::Division);
            return wholeNumberText(x % y);
        });
    }
    additive(t);
    comparisons(t);
    logicalNot(t);
    logical(t);

    const View answer = trimSpaces(t);
    if (answer == U"TRUE")
        return "True";
    if (answer == U"FALSE")
        return "False";
    return NumberToText(RoundTo12Places(ReadValue(answer).number));
}

Text trimmedUpper(View sum)
{
    Text t(trimSpaces(sum));
    for (char32_t &c : t)
        if (c >= U'a' && c <= U'z')
            c -= 32;
    return t;
}

std::string evaluateInner(View sum, EvalContext &context, int depth)
{
    return evaluateText(trimmedUpper(sum), context, depth);
}

// Characters the clean-up drops, and single characters it writes another way.
bool isDeleted(char32_t c)
{
    switch (c) {
    case U'#': case U',': case U';': case U'"': case U'\'': case U'~': case U'?':
    case U'\u00BF': case U'\u2026': case U'\u00B9':
        return true;
    default:
        return false;
    }
}

View replacementFor(char32_t c)
{
    switch (c) {
    case U'[': return U"(";
    case U']': return U")";
    case U'\u2013': return U"-";  // en dash
    case U'\u2014': return U"-";  // em dash
    case U'\u00AD': return U"-";  // soft hyphen
    case U'\u00A0': return U" ";  // no-break space
    case U'\u02C6': return U"^";  // modifier circumflex
    case U'\u00AC': return U"NOT";
    case U'\u00D7': return U"*";
    case U'\u00F7': return U"/";
    case U'\u00B1': return U"+";
    case U'\u00B2': return U"^2";
    case U'\u00B3': return U"^3";
    case U'\u00BC': return U".25";
    case U'\u00BD': return U".5";
    case U'\u00BE': return U".75";
    default: return {};
    }
}

// Other spellings, replaced one row after another; the order matters (HATN repairs what
// ARCTAN -> ATN does to HARCTAN).
constexpr std::array<std::pair<View, View>, 38> spellings = {{
    {U"INV", U"ARC"},
    {U"HYPCO", U"HCO"},
    {U"HYPSEC", U"HSEC"},
    {U"HYPSIN", U"HSIN"},
    {U"HYPTAN", U"HTAN"},
    {U"HYPARC", U"HARC"},
    {U"ARC ", U"ARC"},
    {U"SECANT", U"SEC"},
    {U"SINE", U"SIN"},
    {U"TANGENT", U"TAN"},
    {U"ARCCOSECH", U"HARCCOSEC"},
    {U"ARCCOTANH", U"HARCCOTAN"},
    {U"ARCCOSH", U"HARCCOS"},
    {U"ARCSECH", U"HARCSEC"},
    {U"ARCSINH", U"HARCSIN"},
    {U"ARCTANH", U"HARCTAN"},
    {U"ARCHCOSEC", U"HARCCOSEC"},
    {U"ARCHCOTAN", U"HARCCOTAN"},
    {U"ARCHCOS", U"HARCCOS"},
    {U"ARCHSEC", U"HARCSEC"},
    {U"ARCHSIN", U"HARCSIN"},
    {U"ARCHTAN", U"HARCTAN"},
    {U"COSECH", U"HCOSEC"},
    {U"COTANH", U"HCOTAN"},
    {U"COSH", U"HCOS"},
    {U"SECH", U"HSEC"},
    {U"SINH", U"HSIN"},
    {U"TANH", U"HTAN"},
    {U"ARCTAN", U"ATN"},
    {U"HATN", U"HARCTAN"},
    {U"SQUARE ROOT", U"SQR"},
    {U"SQUAREROOT", U"SQR"},
    {U"SQROOT", U"SQR"},
    {U"SQRT", U"SQR"},
    {U"PERCENT", U"%"},
    {U"FACTORIAL", U"!"},
    {U"()", U""},
    {U"OF", U""},
}};

Text bracketed(float r)
{
    Text s = U"(";
    s += widen(NumberToText(double(r), 7));
    s += U")";
    return s;
}

// The clean-up of a typed sum (top-level evaluations only), after trimming and upper-casing.
void cleanUp(Text &t, EvalContext &context)
{
    Text out;
    out.reserve(t.size() + 16);
    for (char32_t c : t) {
        if (isDeleted(c))
            continue;
        const View r = replacementFor(c);
        if (r.empty())
            out.push_back(c);
        else
            out.append(r);
    }
    t.swap(out);

    // X as a multiplication sign, except in XOR, EXP and FIX.
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != U'X')
            continue;
        const bool xorWord = View(t).substr(i + 1, 2) == U"OR";
        const bool expWord = i > 0 && t[i - 1] == U'E' && i + 1 < t.size() && t[i + 1] == U'P';
        const bool fixWord = i > 1 && t[i - 2] == U'F' && t[i - 1] == U'I';
        if (!xorWord && !expWord && !fixWord)
            t[i] = U'*';
    }

    for (const auto &[from, to] : spellings)
        replaceAll(t, from, to);

    if (!context.random)
        context.random = clockSeededRandom();
    const float r1 = context.random();
    const float r2 = context.random();
    const float r3 = context.random();
    replaceAll(t, U"RANDOM", bracketed(r1));
    replaceAll(t, U"RAND", bracketed(r2));
    replaceAll(t, U"RND", bracketed(r3));
    replaceAll(t, U"PI", U"(3.14159265359)");

    // Equals signs at the ends: =2+2= is worked out as 2+2.
    for (;;) {
        if (t.empty())
            throw EmptySum{};
        if (t.front() == U'=') {
            std::size_t k = 1;
            while (k < t.size() && t[k] == U' ')
                ++k;
            t.erase(0, k);
        } else if (t.back() == U'=') {
            std::size_t k = t.size() - 1;
            while (k > 0 && t[k - 1] == U' ')
                --k;
            t.erase(k);
        } else {
            break;
        }
    }
}

} // namespace

const char *EvalError::what() const noexcept { return ErrorMessage(kind); }

const char *ErrorMessage(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::Syntax: return "Syntax Error";
    case ErrorKind::Overflow: return "Overflow (number is too large to handle)";
    case ErrorKind::Division: return "Cannot divide by zero";
    case ErrorKind::Memory: return "Out of memory";
    case ErrorKind::Maths: break;
    }
    return "Maths Error";
}

std::size_t FindKeyword(View text, View keyword)
{
    if (keyword.empty())
        return npos;
    for (std::size_t k = text.find(keyword); k != View::npos; k = text.find(keyword, k + 1)) {
        const std::size_t after = k + keyword.size();
        if ((k == 0 || isBoundary(text[k - 1])) && (after == text.size() || isBoundary(text[after])))
            return k;
    }
    return npos;
}

std::optional<LeftOperand> ScanLeftOperand(View t, std::size_t op, bool signAnywhere)
{
    std::size_t q = std::min(op, t.size());
    while (q > 0 && t[q - 1] == U' ')
        --q;
    if (q == 0)
        return std::nullopt;
    if (t[q - 1] == U')')
        return LeftOperand{0, q - 1, true};

    // j: where the operand's text starts once leading spaces are left out.
    std::size_t j = npos;
    const std::size_t body = bodyBackward(t, q);
    if (body != q) {
        j = body;
        std::size_t s = body;
        while (s > 0 && t[s - 1] == U' ')
            --s;
        if (s > 0 && isSign(t[s - 1])) {
            const std::size_t sign = s - 1;
            bool onlySpacesBefore = true;
            for (std::size_t i = 0; i < sign && onlySpacesBefore; ++i)
                onlySpacesBefore = t[i] == U' ';
            if (signAnywhere || onlySpacesBefore)
                j = sign;
        }
    } else {
        const View head = t.substr(0, q);
        std::size_t word = npos;
        if (head.ends_with(U"TRUE"))
            word = q - 4;
        else if (head.ends_with(U"FALSE"))
            word = q - 5;
        if (word != npos) {
            j = word;
            std::size_t r = word;
            while (r > 0 && (t[r - 1] == U' ' || isSign(t[r - 1])))
                --r;
            if (signAnywhere || r == 0) {
                j = r;
                while (t[j] == U' ')
                    ++j;
            }
        }
    }
    if (j == npos)
        return std::nullopt;
    std::size_t start = j;
    while (start > 0 && t[start - 1] == U' ')
        --start;
    return LeftOperand{start, q, false};
}

std::optional<RightOperand> ScanRightOperand(View t, std::size_t from)
{
    const std::size_t n = t.size();
    std::size_t p = from;
    while (p < n && t[p] == U' ')
        ++p;
    if (p >= n)
        return std::nullopt;

    std::size_t end = npos;
    std::size_t w = p;
    while (w < n && (t[w] == U' ' || isSign(t[w])))
        ++w;
    if (startsWithWord(t, w, U"TRUE")) {
        end = w + 4;
    } else if (startsWithWord(t, w, U"FALSE")) {
        end = w + 5;
    } else {
        std::size_t b = p;
        if (isSign(t[b])) {
            ++b;
            while (b < n && t[b] == U' ')
                ++b;
        }
        const std::size_t e = bodyForward(t, b);
        if (e != b)
            end = e;
    }
    if (end == npos)
        return std::nullopt;
    while (end < n && t[end] == U' ')
        ++end;
    return RightOperand{p, end};
}

namespace {
struct Parsed {
    bool ok;
    bool truth;
    bool negative;
    View body; // the number body, or TRUE/FALSE
};

Parsed parseValueText(View t)
{
    const std::size_t n = t.size();
    std::size_t i = 0;
    int minus = 0;
    while (i < n && (t[i] == U' ' || isSign(t[i])))
        minus += t[i++] == U'-';
    const View rest = t.substr(i);
    if (rest == U"TRUE" || rest == U"FALSE")
        return {true, true, minus % 2 == 1, rest};

    i = 0;
    while (i < n && t[i] == U' ')
        ++i;
    bool negative = false;
    if (i < n && isSign(t[i])) {
        negative = t[i] == U'-';
        ++i;
        while (i < n && t[i] == U' ')
            ++i;
    }
    const std::size_t e = bodyForward(t, i);
    if (e == i)
        return {false, false, false, {}};
    std::size_t k = e;
    while (k < n && t[k] == U' ')
        ++k;
    if (k != n)
        return {false, false, false, {}};
    return {true, false, negative, t.substr(i, e - i)};
}
} // namespace

bool IsValueText(View text) { return parseValueText(text).ok; }

Value ReadValue(View text)
{
    const Parsed p = parseValueText(text);
    if (!p.ok)
        fail(ErrorKind::Syntax);
    if (p.truth) {
        if (p.body == U"FALSE")
            return {0.0, true};
        return {p.negative ? 1.0 : -1.0, true};
    }
    const double v = bodyValue(p.body);
    return {p.negative ? -v : v, false};
}

std::string NumberToText(double value, int digits)
{
    if (value == 0)
        return "0";
    if (!std::isfinite(value))
        fail(std::isnan(value) ? ErrorKind::Maths : ErrorKind::Overflow);
    digits = std::clamp(digits, 1, 17);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
    const std::string_view sci(buf, std::size_t(res.ptr - buf)); // like -1.23456789012346e+17
    const bool negative = sci[0] == '-';
    const std::size_t ePos = sci.find('e');
    std::string mantissa;
    for (char c : sci.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0)))
        if (c != '.')
            mantissa.push_back(c);
    int exponent = 0;
    std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= -4 && exponent < digits) {
        if (exponent >= 0) {
            const std::size_t whole = std::size_t(exponent) + 1;
            if (mantissa.size() <= whole) {
                out += mantissa;
                out.append(whole - mantissa.size(), '0');
            } else {
                out += mantissa.substr(0, whole);
                out += '.';
                out += mantissa.substr(whole);
            }
        } else {
            out += "0.";
            out.append(std::size_t(-exponent - 1), '0');
            out += mantissa;
        }
    } else {
        out += mantissa[0];
        if (mantissa.size() > 1) {
            out += '.';
            out += mantissa.substr(1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const std::string e = std::to_string(std::abs(exponent));
        if (e.size() < 2)
            out += '0';
        out += e;
    }
    return out;
}

double Factorial(int n)
{
    if (n == 0)
        return 0;
    double product = 1;
    for (int i = 1; i <= n; ++i)
        product = Checked(product * i);
    return product;
}

double RoundHalfEven(double value)
{
    const double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2) != 0))
        return whole + 1;
    return whole;
}

double RoundTo12Places(double value)
{
    const double scaled = value * 1e12;
    if (!std::isfinite(scaled))
        return value; // too large to carry a fraction worth rounding
    return RoundHalfEven(scaled) / 1e12;
}

int ToInt32(double value)
{
    const double r = RoundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        fail(ErrorKind::Overflow);
    return int(r);
}

double Checked(double value)
{
    if (std::isnan(value))
        fail(ErrorKind::Maths);
    if (std::isinf(value))
        fail(ErrorKind::Overflow);
    return value;
}

} // namespace Eval

EvalResult EvaluateSum(std::u32string_view sum, bool inner, EvalContext &context)
{
    using namespace Eval;
    try {
        if (!inner && sum.size() > MaxSumLength)
            return {false, "Sorry, this sum is too long to be processed"};
        Text t = trimmedUpper(sum);
        if (!inner) {
            if (t == U"WHAT IS THE ANSWER TO THE ULTIMATE QUESTION?")
                return {true, "42"};
            cleanUp(t, context);
        }
        return {true, evaluateText(std::move(t), context, 0)};
    } catch (const EmptySum &) {
        return {false, ""};
    } catch (const EvalError &e) {
        return {false, ErrorMessage(e.kind)};
    } catch (const std::bad_alloc &) {
        return {false, ErrorMessage(ErrorKind::Memory)};
    } catch (...) {
        return {false, ErrorMessage(ErrorKind::Maths)};
    }
}

std::function<float()> clockSeededRandom()
{
    const auto seed = std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seq{std::uint32_t(seed), std::uint32_t(seed >> 32)};
    auto engine = std::make_shared<std::mt19937>(seq);
    // 24 random bits scaled by 2^-24: every float in [0,1) on that grid, never 1.
    return [engine] { return float((*engine)() >> 8) * (1.0f / 16777216.0f); };
}

std::u32string decodeUtf8(std::string_view bytes)
{
    std::u32string out;
    out.reserve(bytes.size());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    auto cont = [&](std::size_t k) { return k < n && (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80; };
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        char32_t cp = 0;
        std::size_t len = 0;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if (b >= 0xC2 && b <= 0xDF && cont(i + 1)) {
            cp = char32_t(b & 0x1F) << 6 | (bytes[i + 1] & 0x3F);
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF && cont(i + 1) && cont(i + 2)) {
            cp = char32_t(b & 0x0F) << 12 | char32_t(bytes[i + 1] & 0x3F) << 6 | (bytes[i + 2] & 0x3F);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF))
                len = 3;
        } else if (b >= 0xF0 && b <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            cp = char32_t(b & 0x07) << 18 | char32_t(bytes[i + 1] & 0x3F) << 12 |
                 char32_t(bytes[i + 2] & 0x3F) << 6 | (bytes[i + 3] & 0x3F);
            if (cp >= 0x10000 && cp <= 0x10FFFF)
                len = 4;
        }
        if (len == 0) {
            out.push_back(U'\uFFFD');
            ++i;
        } else {
            out.push_back(cp);
            i += len;
        }
    }
    return out;
}
