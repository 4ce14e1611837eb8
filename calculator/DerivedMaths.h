#pragma once
// The calculator's named functions: the table of keywords the evaluator looks up, and the
// angle conversions of the trigonometric entries. The inverse functions give their
// principal values; outside its domain a function fails with the error kind its usual
// formula would raise there.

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

// The function table, in its customary order.
const std::array<FunctionEntry, FunctionCount> &FunctionTable();

} // namespace DerivedMaths
