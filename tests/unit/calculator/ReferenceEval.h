#pragma once
// A second evaluator for the tests: plain recursive descent over the calculator's grammar
// and ranks, with the calculator's conventions (a sign at the very start of a sum belongs
// to the number, TRUE is -1, powers from left to right, results held to 15 significant
// digits, answers rounded to 12 decimal places) and the functions taken straight from
// the standard library. It knows nothing of the calculator's text rewriting.

#include <string>
#include <string_view>

namespace Reference {

enum class Error { None, Syntax, Overflow, Division, Maths };

struct Outcome {
    Error error = Error::None;
    double value = 0;
    bool truth = false; // the answer is True or False
};

// Works out an ASCII sum (any letter case and spacing). Answers are rounded to 12
// decimal places; truth answers have value -1 or 0.
Outcome evaluate(std::string_view sum, bool degrees);

// One named function by its textbook definition; value before the 15-digit writing.
Outcome function(std::string_view keyword, double x, bool degrees);

// The 32 keywords.
const std::string_view *keywords(std::size_t &count);

// The message the calculator shows for an error.
const char *message(Error error);

} // namespace Reference
