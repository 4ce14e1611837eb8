#include "DerivedMaths.h"

#include <cmath>

namespace DerivedMaths {
namespace {

using Eval::Checked;
using Eval::ErrorKind;
using Eval::EvalError;

// Every step of a formula is checked on its own, so that a value leaving the double range
// anywhere inside it is an overflow even when the end result would have been finite.
double mul(double a, double b) { return Checked(a * b); }
double add(double a, double b) { return Checked(a + b); }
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

double fArcCos(double x, const EvalContext &c)
{
    double r;
    if (x == 1 || x == -1)
        r = mul(mul(atn(1), 1 - sgn(x)), 4);
    else
        r = add(atn(dvd(-x, sqrtOf(add(mul(-x, x), 1)))), mul(2, atn(1)));
    return ToDegrees(r, c);
}

double fArcCosec(double x, const EvalContext &c)
{
    double r;
    if (x == 1 || x == -1)
        r = mul(atn(1), sgn(x) * 4 - 2);
    else
        r = add(atn(dvd(x, sqrtOf(sub(mul(x, x), 1)))), mul(sgn(x) - 1, mul(2, atn(1))));
    return ToDegrees(r, c);
}

double fArcCotan(double x, const EvalContext &c) { return ToDegrees(add(atn(x), mul(2, atn(1))), c); }

double fArcSec(double x, const EvalContext &c)
{
    double r;
    if (x == 1 || x == -1)
        r = mul(mul(atn(1), sgn(x)), 4);
    else
        r = add(atn(dvd(x, sqrtOf(sub(mul(x, x), 1)))), mul(sgn(sub(x, 1)), mul(2, atn(1))));
    return ToDegrees(r, c);
}

double fArcSin(double x, const EvalContext &c)
{
    double r;
    if (x == 1 || x == -1)
        r = mul(mul(atn(1), sgn(x)), 2);
    else
        r = atn(dvd(x, sqrtOf(add(mul(-x, x), 1))));
    return ToDegrees(r, c);
}

double fAtn(double x, const EvalContext &c) { return ToDegrees(atn(x), c); }
double fCos(double x, const EvalContext &c) { return std::cos(ToRadians(x, c)); }
double fCosec(double x, const EvalContext &c) { return dvd(1, std::sin(ToRadians(x, c))); }
double fCotan(double x, const EvalContext &c) { return dvd(1, Checked(std::tan(ToRadians(x, c)))); }
double fExp(double x, const EvalContext &) { return ex(x); }
double fFix(double x, const EvalContext &) { return std::trunc(x); }

double fHArcCos(double x, const EvalContext &) { return ln(add(x, sqrtOf(sub(mul(x, x), 1)))); }
double fHArcCosec(double x, const EvalContext &)
{
    return ln(dvd(add(mul(sgn(x), sqrtOf(add(mul(x, x), 1))), 1), x));
}
double fHArcCotan(double x, const EvalContext &) { return ln(dvd(add(x, 1), sub(x, 1))) / 2; }
double fHArcSec(double x, const EvalContext &) { return ln(dvd(add(sqrtOf(add(mul(-x, x), 1)), 1), x)); }
double fHArcSin(double x, const EvalContext &) { return ln(add(x, sqrtOf(add(mul(x, x), 1)))); }
double fHArcTan(double x, const EvalContext &) { return ln(dvd(add(1, x), sub(1, x))) / 2; }

double fHCos(double x, const EvalContext &) { return add(ex(x), ex(-x)) / 2; }
double fHCosec(double x, const EvalContext &) { return dvd(2, sub(ex(x), ex(-x))); }
double fHCotan(double x, const EvalContext &) { return dvd(add(ex(x), ex(-x)), sub(ex(x), ex(-x))); }
double fHSec(double x, const EvalContext &) { return dvd(2, add(ex(x), ex(-x))); }
double fHSin(double x, const EvalContext &) { return sub(ex(x), ex(-x)) / 2; }
double fHTan(double x, const EvalContext &) { return dvd(sub(ex(x), ex(-x)), add(ex(x), ex(-x))); }

double fInt(double x, const EvalContext &) { return std::floor(x); }
double fLn(double x, const EvalContext &) { return ln(x); }
double fLog(double x, const EvalContext &) { return dvd(ln(x), std::log(10.0)); }
double fSec(double x, const EvalContext &c) { return dvd(1, std::cos(ToRadians(x, c))); }
double fSgn(double x, const EvalContext &) { return sgn(x); }
double fSin(double x, const EvalContext &c) { return std::sin(ToRadians(x, c)); }
double fSqr(double x, const EvalContext &) { return sqrtOf(x); }
double fTan(double x, const EvalContext &c) { return Checked(std::tan(ToRadians(x, c))); }

// Order matters: a keyword whose argument starts with another keyword only works when the
// inner keyword comes earlier here (SIN COS 0 works, COS SIN 0 does not).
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
