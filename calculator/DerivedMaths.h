#pragma once
// The calculator's named functions: the table that the evaluator runs through keyword by
// keyword, and the angle conversions of the trigonometric entries. Each derived function
// is computed from basic routines by a fixed formula, as it stands, so that its results
// (including the unusual ones, such as ARCCOS -1 giving 2 pi) are the calculator's own.

#include "Eval.h"

#include <array>
#include <string_view>

namespace DerivedMaths {

// The calculator's pi, used by the keyword PI and by both angle conversions.
inline constexpr double Pi = 3.14159265359;

// Degrees to radians when AnglesInDegrees is on (after bringing the angle into [0, 360)).
double ToRadians(double angle, const EvalContext &context);
// Radians to degrees when AnglesInDegrees is on.
double ToDegrees(double angle, const EvalContext &context);

struct FunctionEntry {
    std::u32string_view keyword;
    double (*compute)(double x, const EvalContext &context); // raises Eval::EvalError
};

inline constexpr std::size_t FunctionCount = 32;

// The function table in the order the evaluator takes the keywords.
const std::array<FunctionEntry, FunctionCount> &FunctionTable();

} // namespace DerivedMaths
