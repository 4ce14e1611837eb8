// The rank steps of the evaluator. Each step finds its operation in the working text,
// works it out and writes the result back in place of the operation and its operands.

#include "Eval.h"

#include "DerivedMaths.h"
#include "EvalText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <new>

using namespace std::string_view_literals;

namespace Eval {
namespace {

using namespace Text;

constexpr std::size_t MaxSumLength = 500;
// Brackets nest by recursion. A 500-character sum cannot nest deeper than about 500, so
// this only guards direct inner calls with unbounded text; going deeper is "Out of memory".
constexpr int MaxDepth = 1000;

[[noreturn]] void fail(ErrorKind kind) { throw EvalError(kind); }

std::string wholeNumberText(long long v) { return std::to_string(v); }
const char *truthText(bool v) { return v ? "True" : "False"; }

std::string evaluateInner(View sum, EvalContext &context, int depth);

// The first of the characters in `set` at or after `from`; npos when none.
template <std::size_t N>
std::size_t findAny(View t, const char32_t (&set)[N], std::size_t from = 0)
{
    for (std::size_t i = from; i < t.size(); ++i)
        for (std::size_t k = 0; k + 1 < N; ++k)
            if (t[i] == set[k])
                return i;
    return npos;
}

View operandText(View t, const LeftOperand &l) { return t.substr(l.start, l.end - l.start); }
View operandText(View t, const RightOperand &r) { return t.substr(r.start, r.valueEnd - r.start); }

// Puts a result in place of [from, to) of the working text.
void writeBack(String &t, std::size_t from, std::size_t to, std::string_view result)
{
    writeResult(t, from, to, result);
}

// Works out a binary operation whose operator occupies [op, op+len) and writes the
// result in place of the operator, its operands and the spaces taken in with them.
template <typename Compute>
void binaryOperation(String &t, std::size_t op, std::size_t len, bool signAnywhere, Compute compute)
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
    writeBack(t, left->start, right->end, result);
}

// A "*" in front of a "(" that follows a digit, ".", ")", "%" or "!", and after a ")"
// that a digit, ".", "(" or "&" follows, with or without spaces between: 2(3), 2 (3),
// (2)(3) and (2) 3 are products. A keyword in front of a bracket, as in SIN(30), is left
// alone.
void implicitMultiplication(String &t)
{
    // Does a "*" go in before the "(", or after the ")", at index i?
    const auto needsStar = [&t](std::size_t i) {
        if (t[i] == U'(') {
            std::size_t k = i;
            while (k > 0 && t[k - 1] == U' ')
                --k;
            if (k == 0)
                return false;
            const char32_t b = t[k - 1];
            return isDigit(b) || b == U'.' || b == U')' || b == U'%' || b == U'!';
        }
        if (t[i] == U')') {
            std::size_t k = i + 1;
            while (k < t.size() && t[k] == U' ')
                ++k;
            return k < t.size() && (isDigit(t[k]) || t[k] == U'.' || t[k] == U'&');
        }
        return false;
    };
    std::size_t first = 0;
    while (first < t.size() && !needsStar(first))
        ++first;
    if (first == t.size())
        return;
    String out(t, 0, first);
    out.reserve(t.size() + 8);
    for (std::size_t i = first; i < t.size(); ++i) {
        const bool star = needsStar(i);
        if (star && t[i] == U'(')
            out.push_back(U'*');
        out.push_back(t[i]);
        if (star && t[i] == U')')
            out.push_back(U'*');
    }
    t.swap(out);
}

void brackets(String &t, EvalContext &context, int depth)
{
    std::size_t from = 0;
    std::size_t open;
    while ((open = t.find(U'(', from)) != String::npos) {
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
        writeBack(t, open, close + 1, answer);
        from = open + 1;
    }
}

// Postfix "!" and then "%", each leftmost first, on the value just before.
void postfix(String &t)
{
    std::size_t op;
    while ((op = t.find(U'!')) != String::npos) {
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
        writeBack(t, left->start, op + 1, result);
    }
    while ((op = t.find(U'%')) != String::npos) {
        const auto left = ScanLeftOperand(t, op, false);
        if (!left)
            fail(ErrorKind::Maths);
        const Value v = ReadValue(operandText(t, *left));
        if (v.truth)
            fail(ErrorKind::Maths);
        const std::string result = NumberToText(v.number / 100);
        if (left->closingBracket)
            fail(ErrorKind::Maths);
        writeBack(t, left->start, op + 1, result);
    }
}

// Keywords stand between boundary characters, and letters are never boundaries, so a
// keyword is always a whole run of characters that are not boundaries: a "word".
// Calls found(start, end) for each word from right to left, going on left of `start`
// after each call.
template <typename Found>
void wordsFromTheRight(const String &t, Found found)
{
    std::size_t i = t.size();
    while (i > 0) {
        if (isBoundary(t[i - 1])) {
            --i;
            continue;
        }
        const std::size_t end = i;
        while (i > 0 && !isBoundary(t[i - 1]))
            --i;
        found(i, end);
    }
}

const DerivedMaths::FunctionEntry *functionFor(View word)
{
    for (const auto &entry : DerivedMaths::FunctionTable())
        if (entry.keyword == word)
            return &entry;
    return nullptr;
}

// The functions, the rightmost keyword first, so that COS SIN 0 is COS(SIN 0): each
// keyword then finds its argument already worked out. A keyword without a value after it
// stays (and the sum fails at the end). A value in front of a keyword multiplies it, as
// in 2SIN1 and 2 SIN 30.
void functions(String &t, const EvalContext &context)
{
    wordsFromTheRight(t, [&](std::size_t k, std::size_t end) {
        const auto *entry = functionFor(View(t).substr(k, end - k));
        if (!entry)
            return;
        const auto arg = ScanRightOperand(t, end);
        if (!arg)
            return;
        const Value v = ReadValue(operandText(t, *arg));
        const double result = Checked(entry->compute(v.number, context));
        String replacement = endsWithValue(t, k) ? U"*" : U"";
        replacement += resultText(NumberToText(result));
        t.replace(k, arg->end - k, replacement);
    });
}

double power(double a, double b)
{
    if (a < 0 && b != std::floor(b))
        fail(ErrorKind::Maths);
    if (a == 0 && b < 0)
        fail(ErrorKind::Division); // 0 to a negative power is 1 / 0
    return Checked(std::pow(a, b));
}

void additive(String &t)
{
    std::size_t from = 0;
    for (;;) {
        const std::size_t op = findAny(t, U"+-", from);
        if (op == String::npos)
            return;
        if (op == 0) { // a sign
            from = op + 1;
            continue;
        }
        if (t[op - 1] == U'E' && isExponentMark(t, op - 1)) {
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
        writeBack(t, left->start, right->end, result);
        from = 0;
    }
}

void comparisons(String &t)
{
    for (;;) {
        const std::size_t op = findAny(t, U"<=>", 1);
        if (op == String::npos)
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

// NOT, the rightmost first, so that NOT NOT 0 is NOT (NOT 0).
void logicalNot(String &t)
{
    wordsFromTheRight(t, [&](std::size_t k, std::size_t end) {
        if (View(t).substr(k, end - k) != U"NOT")
            return;
        const auto arg = ScanRightOperand(t, end);
        if (!arg)
            return;
        const Value v = ReadValue(operandText(t, *arg));
        const std::int32_t r = ~ToInt32(v.number);
        writeBack(t, k, arg->end, v.truth ? truthText(r != 0) : NumberToText(r));
    });
}

void logical(String &t)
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
std::string evaluateText(String t, EvalContext &context, int depth)
{
    if (depth > MaxDepth)
        fail(ErrorKind::Memory);
    implicitMultiplication(t);
    brackets(t, context, depth);
    // Every keyword (function, MOD, NOT, AND ...) has a letter that TRUE, FALSE and the
    // exponent mark E lack, and results bring in no other letters: without one, there is
    // no keyword to look for.
    const bool keywords = std::any_of(t.begin(), t.end(), [](char32_t c) {
        return c >= U'A' && c <= U'Z' && View(U"TRUEFALS").find(c) == View::npos;
    });
    postfix(t);
    if (keywords)
        functions(t, context);

    std::size_t op;
    while ((op = t.find(U'^')) != String::npos)
        binaryOperation(t, op, 1, false, [](Value a, Value b) { return NumberToText(power(a.number, b.number)); });
    while ((op = findAny(t, U"*/")) != npos) {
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
    while ((op = t.find(U'\\')) != String::npos) {
        binaryOperation(t, op, 1, false, [](Value a, Value b) {
            const std::int64_t x = ToInt32(a.number);
            const std::int64_t y = ToInt32(b.number);
            if (y == 0)
                fail(ErrorKind::Division);
            return wholeNumberText(x / y);
        });
    }
    while (keywords && (op = FindKeyword(t, U"MOD")) != npos) {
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
    if (keywords) {
        logicalNot(t);
        logical(t);
    }

    const View answer = trimSpaces(t);
    if (answer == U"TRUE")
        return "True";
    if (answer == U"FALSE")
        return "False";
    return NumberToText(RoundTo12Places(ReadValue(answer).number));
}

std::string evaluateInner(View sum, EvalContext &context, int depth)
{
    return evaluateText(trimmedUpper(sum), context, depth);
}

} // namespace
} // namespace Eval

EvalResult EvaluateSum(std::u32string_view sum, bool inner, EvalContext &context)
{
    using namespace Eval;
    using namespace Eval::Text;
    try {
        if (!inner && sum.size() > MaxSumLength)
            return {false, "Sorry, this sum is too long to be processed"};
        String t = trimmedUpper(sum);
        if (!inner) {
            if (t == U"WHAT IS THE ANSWER TO THE ULTIMATE QUESTION?")
                return {true, "42"};
            cleanUp(t, context);
            return {true, presentAnswer(evaluateText(std::move(t), context, 0), context)};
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
