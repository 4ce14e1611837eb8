#include "DerivedMaths.h"

#include <cmath>

namespace DerivedMaths {
namespace {

using Eval::Checked;
using Eval::ErrorKind;
using Eval::EvalError;

// Every step of a formula is checked on its own, so that a value leaving the double range
// anywhere inside it is an overflow even when the end result would have been finite.
double sub(double a, double b) { return Checked(a - b); }
double dvd(double a, double b)
{
    if (b == 0)
        throw EvalError(ErrorKind::Division);
    return Checked(a / b);
}
double sqrtOf(double x)
{
    if (x < 0)
        throw EvalError(ErrorKind::Maths);
    return std::sqrt(x);
}
double ln(double x)
{
    if (x <= 0)
        throw EvalError(ErrorKind::Maths);
    return Checked(std::log(x));
}
double ex(double x) { return Checked(std::exp(x)); }
double atn(double x) { return std::atan(x); }
double sgn(double x) { return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0); }

double fAbs(double x, const EvalContext &) { return std::fabs(x); }

// The inverse functions give their principal values: ARCCOS and ARCSEC in [0, pi],
// ARCSIN and ARCCOSEC in [-pi/2, pi/2], ARCCOTAN in (0, pi). Outside its domain each is a
// maths error (the square root of a negative number in the formulas they come from).
double fArcCos(double x, const EvalContext &c)
{
    if (std::fabs(x) > 1)
        throw EvalError(ErrorKind::Maths);
    return ToDegrees(std::acos(x), c);
}

double fArcCosec(double x, const EvalContext &c)
{
    if (std::fabs(x) < 1)
        throw EvalError(ErrorKind::Maths);
    return ToDegrees(std::asin(1 / x), c);
}

double fArcCotan(double x, const EvalContext &c) { return ToDegrees(sub(2 * atn(1), atn(x)), c); }

double fArcSec(double x, const EvalContext &c)
{
    if (std::fabs(x) < 1)
        throw EvalError(ErrorKind::Maths);
    return ToDegrees(std::acos(1 / x), c);
}

double fArcSin(double x, const EvalContext &c)
{
    if (std::fabs(x) > 1)
        throw EvalError(ErrorKind::Maths);
    return ToDegrees(std::asin(x), c);
}

double fAtn(double x, const EvalContext &c) { return ToDegrees(atn(x), c); }
double fCos(double x, const EvalContext &c) { return std::cos(ToRadians(x, c)); }
double fCosec(double x, const EvalContext &c) { return dvd(1, std::sin(ToRadians(x, c))); }
double fCotan(double x, const EvalContext &c) { return dvd(1, Checked(std::tan(ToRadians(x, c)))); }
double fExp(double x, const EvalContext &) { return ex(x); }
double fFix(double x, const EvalContext &) { return std::trunc(x); }

// The inverse hyperbolic functions use the library's own routines: the logarithm
// formulas they are usually written with lose every digit to cancellation for large
// negative arguments (ln(x + sqrt(x*x + 1)) is ln 0 at x = -1E10) and overflow in x*x.
// Poles are divisions by zero, other points outside the domain maths errors, as the
// logarithm formulas give them.
double fHArcCos(double x, const EvalContext &)
{
    if (x < 1)
        throw EvalError(ErrorKind::Maths);
    return std::acosh(x);
}
double fHArcCosec(double x, const EvalContext &)
{
    if (x == 0)
        throw EvalError(ErrorKind::Division);
    return std::asinh(dvd(1, x));
}
double fHArcCotan(double x, const EvalContext &)
{
    if (x == 1)
        throw EvalError(ErrorKind::Division);
    if (std::fabs(x) <= 1)
        throw EvalError(ErrorKind::Maths);
    return std::atanh(1 / x);
}
double fHArcSec(double x, const EvalContext &)
{
    if (x == 0)
        throw EvalError(ErrorKind::Division);
    if (x < 0 || x > 1)
        throw EvalError(ErrorKind::Maths);
    return std::acosh(1 / x);
}
double fHArcSin(double x, const EvalContext &) { return std::asinh(x); }
double fHArcTan(double x, const EvalContext &)
{
    if (x == 1)
        throw EvalError(ErrorKind::Division);
    if (std::fabs(x) >= 1)
        throw EvalError(ErrorKind::Maths);
    return std::atanh(x);
}

// The hyperbolic functions overflow as soon as e^x or e^-x leaves the double range, and
// take their values from the library's routines, which keep their digits near zero
// where (e^x - e^-x) / 2 cancels them away.
double hyperbolicArgument(double x)
{
    ex(std::fabs(x));
    return x;
}
double fHCos(double x, const EvalContext &) { return std::cosh(hyperbolicArgument(x)); }
double fHCosec(double x, const EvalContext &) { return dvd(1, std::sinh(hyperbolicArgument(x))); }
double fHCotan(double x, const EvalContext &) { return dvd(1, std::tanh(hyperbolicArgument(x))); }
double fHSec(double x, const EvalContext &) { return 1 / std::cosh(hyperbolicArgument(x)); }
double fHSin(double x, const EvalContext &) { return std::sinh(hyperbolicArgument(x)); }
double fHTan(double x, const EvalContext &) { return std::tanh(hyperbolicArgument(x)); }

double fInt(double x, const EvalContext &) { return std::floor(x); }
double fLn(double x, const EvalContext &) { return ln(x); }
double fLog(double x, const EvalContext &)
{
    ln(x); // the same domain as LN
    return std::log10(x); // exact for powers of ten, unlike ln(x) / ln(10)
}
double fSec(double x, const EvalContext &c) { return dvd(1, std::cos(ToRadians(x, c))); }
double fSgn(double x, const EvalContext &) { return sgn(x); }
double fSin(double x, const EvalContext &c) { return std::sin(ToRadians(x, c)); }
double fSqr(double x, const EvalContext &) { return sqrtOf(x); }
double fTan(double x, const EvalContext &c) { return Checked(std::tan(ToRadians(x, c))); }

const std::array<FunctionEntry, FunctionCount> table = {{
    {U"ABS", fAbs},
    {U"ARCCOS", fArcCos},
    {U"ARCCOSEC", fArcCosec},
    {U"ARCCOTAN", fArcCotan},
    {U"ARCSEC", fArcSec},
    {U"ARCSIN", fArcSin},
    {U"ATN", fAtn},
    {U"COS", fCos},
    {U"COSEC", fCosec},
    {U"COTAN", fCotan},
    {U"EXP", fExp},
    {U"FIX", fFix},
    {U"HARCCOS", fHArcCos},
    {U"HARCCOSEC", fHArcCosec},
    {U"HARCCOTAN", fHArcCotan},
    {U"HARCSEC", fHArcSec},
    {U"HARCSIN", fHArcSin},
    {U"HARCTAN", fHArcTan},
    {U"HCOS", fHCos},
    {U"HCOSEC", fHCosec},
    {U"HCOTAN", fHCotan},
    {U"HSEC", fHSec},
    {U"HSIN", fHSin},
    {U"HTAN", fHTan},
    {U"INT", fInt},
    {U"LN", fLn},
    {U"LOG", fLog},
    {U"SEC", fSec},
    {U"SGN", fSgn},
    {U"SIN", fSin},
    {U"SQR", fSqr},
    {U"TAN", fTan},
}};

} // namespace

double ToRadians(double angle, const EvalContext &context)
{
    if (!context.AnglesInDegrees)
        return angle;
    double a = angle - std::floor(angle / 360) * 360;
    return Checked(a * Pi) / 180;
}

double ToDegrees(double angle, const EvalContext &context)
{
    if (!context.AnglesInDegrees)
        return angle;
    return Checked(angle * 180) / Pi;
}

const std::array<FunctionEntry, FunctionCount> &FunctionTable() { return table; }

} // namespace DerivedMaths
