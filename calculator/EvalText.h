#pragma once
// Pieces of the evaluator shared by its three rooms: character classes, number bodies,
// writing results back into the working text, and the clean-up of typed sums.

#include "Eval.h"

#include <string>
#include <string_view>

namespace Eval::Text {

using String = std::u32string;
using View = std::u32string_view;

inline bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
inline bool isHexDigit(char32_t c) { return isDigit(c) || (c >= U'A' && c <= U'F'); }
inline bool isOctDigit(char32_t c) { return c >= U'0' && c <= U'7'; }
inline bool isBinDigit(char32_t c) { return c == U'0' || c == U'1'; }
// The radix of the number that "&" and this letter begin: 16, 8 or 2; 0 for none.
inline int radixOf(char32_t letter) { return letter == U'H' ? 16 : letter == U'O' ? 8 : letter == U'B' ? 2 : 0; }
inline bool isRadixDigit(char32_t c, int radix)
{
    return radix == 16 ? isHexDigit(c) : radix == 8 ? isOctDigit(c) : radix == 2 && isBinDigit(c);
}
inline bool isSign(char32_t c) { return c == U'+' || c == U'-'; }

// The characters that may stand on either side of a keyword.
bool isBoundary(char32_t c);

inline String widen(std::string_view s) { return String(s.begin(), s.end()); }
View trimSpaces(View t);

// End of the longest number body that starts at b; b when there is none.
std::size_t bodyForward(View t, std::size_t b);
// Is the "E" at index e the exponent mark of a decimal number (as in 1E-05)? Not when it
// ends TRUE or FALSE, and not when it is a digit of a hexadecimal number (&H1E).
bool isExponentMark(View t, std::size_t e);
// Start of the longest number body that ends at e (exclusive); e when there is none.
std::size_t bodyBackward(View t, std::size_t e);

// Does the text before `end` (spaces skipped) end with a value: a number body or a truth
// value?
bool endsWithValue(View t, std::size_t end);

// The text of a result as it goes back into the working text: one space on each side, so
// that it never runs into the text beside it (2*3 4 is two numbers side by side, not
// 64), and a leading minus sign written as BoundMinus, so that the value keeps its sign
// under every operator ((-2)^2 is 4). Truth values go back as TRUE and FALSE.
String resultText(std::string_view result);
// The same, put in place of [from, to) of t.
void writeResult(String &t, std::size_t from, std::size_t to, std::string_view result);

// Trims, upper-cases the letters a to z.
String trimmedUpper(View sum);

// The typed sum is empty once cleaned up: a failure with an empty message.
struct EmptySum {};

// The clean-up of a typed sum (top-level evaluations only), after trimming and
// upper-casing; throws EmptySum when nothing is left.
void cleanUp(String &t, EvalContext &context);

// The answer of a top-level evaluation as the user sees it: in the chosen base where it
// is a whole number of the 32-bit range, with the chosen decimal sign.
std::string presentAnswer(std::string answer, const EvalContext &context);

} // namespace Eval::Text
