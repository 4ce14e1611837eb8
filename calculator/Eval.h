#pragma once
// The calculator's evaluator. It builds no parse tree: it cleans the typed text up,
// then repeatedly finds the operation of highest rank left in the text, works it out
// and writes the result back in place of the operation and its operands, until one
// value is left. Standard library only, so the command-line evaluator, tests, the
// fuzzer and the benchmark link it without Qt.

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct EvalResult {
    bool success;
    std::string text; // the answer on success, the message on failure (ASCII)
};

struct EvalContext {
    bool AnglesInDegrees = false; // owned by the calculator, read by the trigonometric functions
    // Uniform single-precision numbers in [0,1). Drawn three times per top-level
    // evaluation that gets past the length check. When empty, EvaluateSum installs a
    // clock-seeded generator on first use.
    std::function<float()> random;
    // "," is the decimal point in sums and answers ("." still reads as one); when off, a
    // comma may only separate groups of three digits (1,000) and is a syntax error
    // anywhere else, so that 1,5 never quietly reads as 15.
    bool decimalComma = false;
    // The base a whole-number answer within the 32-bit range of the logical operators is
    // written in: 10, 16 (&H...), 8 (&O...) or 2 (&B...), negative values in two's
    // complement. In another base than 10, an &H, &O or &B number of that width with its
    // top bit set reads as the negative value, so that an answer typed back gives itself.
    int answerBase = 10;
    // The newest answer as shown (the top of the sum list), what ANS and a sum that
    // begins with an operator stand for; empty for 0.
    std::string lastAnswer;
};

// Works out one sum. inner = false is the calculator's own call (with the clean-up of
// typed characters); the evaluator calls itself with inner = true for each bracket.
// Never throws.
EvalResult EvaluateSum(std::u32string_view sum, bool inner, EvalContext &context);

// The value an answer as shown stands for, in the evaluator's own form ("2.5", "-3",
// "&HFF", "TRUE"): decimal commas and points, bases and truth values are all read, in
// either mode. Empty when the text is not one value (a sum kept in a hand-edited list).
std::string AnswerValue(std::string_view answer);

// A generator seeded once from the clock; each call gives the next number in [0,1).
std::function<float()> clockSeededRandom();

// Decodes UTF-8; every byte that is not part of a well-formed sequence becomes one U+FFFD.
std::u32string decodeUtf8(std::string_view bytes);

namespace Eval {

enum class ErrorKind { Syntax, Overflow, Division, Memory, Maths };

// Raised inside an evaluation; EvaluateSum turns the kind into its message.
struct EvalError : std::exception {
    ErrorKind kind;
    explicit EvalError(ErrorKind k) : kind(k) {}
    const char *what() const noexcept override;
};

// The one place where an error kind becomes the text the user sees.
const char *ErrorMessage(ErrorKind kind);

inline constexpr std::size_t npos = std::u32string_view::npos;

// The minus sign of a result written back into the working text. It belongs to its
// number wherever the number stands, unlike a typed "-", which a power or factorial in
// front of it does not take in (1-2^2 is -3, but (-2)^2 is 4). Typed text never holds it:
// the clean-up turns it into a character that reads as nothing.
inline constexpr char32_t BoundMinus = U'\uE000';

// Index (from 0) of the first occurrence of keyword that has a boundary character or
// the text's edge on both sides; npos when there is none.
std::size_t FindKeyword(std::u32string_view text, std::u32string_view keyword);

struct LeftOperand {
    std::size_t start;    // first index of the piece that the result replaces
    std::size_t end;      // one past the operand's last character (just before the operator's spaces)
    bool closingBracket;  // the text before the operator ends with an unpartnered ")":
                          // the operand is then everything before that ")" and the
                          // operation must fail with a maths error once worked out
};

// The longest piece ending just before index op (spaces before op skipped) that reads as
// one value. With signAnywhere false a leading "+"/"-" is taken only at the text's start.
std::optional<LeftOperand> ScanLeftOperand(std::u32string_view text, std::size_t op, bool signAnywhere);

struct RightOperand {
    std::size_t start; // first non-space character of the operand
    std::size_t end;   // one past the replaced piece, trailing spaces included
    std::size_t valueEnd; // one past the operand's last character (trailing spaces left out)
};

// The longest piece starting at index from (leading spaces skipped) that reads as one value.
std::optional<RightOperand> ScanRightOperand(std::u32string_view text, std::size_t from);

struct Value {
    double number;
    bool truth; // the text was TRUE or FALSE (with optional signs)
};

// Reads a number text or a truth-value text; anything else raises a syntax error.
Value ReadValue(std::u32string_view text);
// The same test without raising: is text a number text or a truth-value text?
bool IsValueText(std::u32string_view text);

// Writes a double with the given number of significant digits (15, or 7 for random
// numbers): plain decimal for exponents -4 .. digits-1, else exponent form ("1E-05").
std::string NumberToText(double value, int digits = 15);

// 1*2*...*n, 1 for 0; a negative n is a maths error, beyond the double range an overflow.
double Factorial(int n);

// Rounds to the nearest whole number, halves to the even neighbour.
double RoundHalfEven(double value);

// The final rounding of an answer: 12 decimal places, halves to even.
double RoundTo12Places(double value);

// Whole-number operands: rounded halves-to-even, an overflow outside 32-bit range.
int ToInt32(double value);

// Raises an overflow for an infinite result and a maths error for NaN; returns value.
double Checked(double value);

} // namespace Eval
