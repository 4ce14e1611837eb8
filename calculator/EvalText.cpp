// The evaluator's text: number bodies, operand scans, reading and writing values, and
// the conversions every step shares.

#include "EvalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace Eval {
namespace Text {
namespace {
[[noreturn]] void failWith(ErrorKind kind) { throw EvalError(kind); }
} // namespace
// Characters that may stand next to a keyword for FindKeyword. Digits count, so 2MOD3 finds MOD,
// but letters do not, so a keyword inside a longer word is passed over.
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

// Only the space character is trimmed. The result views t, so t must outlive it.
View trimSpaces(View t)
{
    std::size_t b = 0, e = t.size();
    while (b < e && t[b] == U' ')
        ++b;
    while (e > b && t[e - 1] == U' ')
        --e;
    return t.substr(b, e - b);
}

// A number body, a number text without its sign and surrounding spaces, is a decimal
// (digits with at most one "." and at least one digit, optionally followed by E, an
// optional sign and digits), or &H with hexadecimal digits, &O with octal digits or &B
// with binary digits. The scans below find the longest body from a fixed start
// (forwards) or to a fixed end (backwards) in one pass, so operand scans never re-test
// every candidate.

// End of the longest body that starts at b; b when there is none.
std::size_t bodyForward(View t, std::size_t b)
{
    // Examples: from 0, "&H1F+2" gives 4 and "1.5E+3X" gives 6. "&H" with no digits, "." alone and
    // a lone BoundMinus give b. "2E" gives 1 because an E with no digits after it is left out.
    // "1.2.3" stops at the second point and gives 3.
    const std::size_t n = t.size();
    if (b >= n)
        return b;
    if (t[b] == U'&') {
        const int radix = b + 1 < n ? radixOf(t[b + 1]) : 0;
        if (radix != 0) {
            std::size_t i = b + 2;
            while (i < n && isRadixDigit(t[i], radix))
                ++i;
            return i > b + 2 ? i : b;
        }
        return b;
    }
    // A leading BoundMinus is taken only before a decimal body, never before &H, &O or &B.
    std::size_t i = b;
    if (t[b] == BoundMinus)
        ++i;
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
    // Walks back over digits and one "." only: "A12.5" with e = 5 gives 1, and "." alone gives e.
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
bool isExponentMark(View t, std::size_t e)
{
    // Tells whether the E at index e marks an exponent rather than a digit of an &H number. The
    // character before it must be a digit or ".", and the hexadecimal run before it must not
    // follow &H. At e = 0 it gives true, but no mantissa can stand before then, so bodyBackward
    // takes nothing from it.
    if (e == 0)
        return true;
    const char32_t before = t[e - 1];
    if (!isDigit(before) && before != U'.')
        return false;
    std::size_t i = e;
    while (i > 0 && isHexDigit(t[i - 1]))
        --i;
    return !(i >= 2 && t[i - 2] == U'&' && t[i - 1] == U'H');
}

// A body never starts inside a hexadecimal number: in &H9E+7 the body before the end is
// 7, not 9E+7.
std::size_t bodyBackward(View t, std::size_t e)
{
    // Trace for "&H9E+7", e = 6: no &H, &O or &B run ends at 6, and the mantissa is "7". The E at
    // 3 fails isExponentMark because "9" follows &H, so the result is 5. For "2*1.5E+3", e = 8,
    // the exponent branch moves best from 7 to 2.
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
        i = e;
        while (i > 0 && isBinDigit(t[i - 1]))
            --i;
        if (i < e && i >= 2 && t[i - 2] == U'&' && t[i - 1] == U'B')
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
        if (k > 0 && t[k - 1] == U'E' && isExponentMark(t, k - 1)) {
            const std::size_t m = mantissaBackward(t, k - 1);
            if (m != k - 1)
                best = std::min(best, m);
        }
    }
    // Trace for "&H9.5": best is 2, which is inside the &H digits. The loop skips "9" and tries
    // each later start until bodyForward reaches e, returning 3 (".5").
    if (best != e && isHexDigit(t[best])) {
        std::size_t j = best;
        while (j > 0 && isHexDigit(t[j - 1]))
            --j;
        if (j >= 2 && t[j - 2] == U'&' && t[j - 1] == U'H') {
            // It would start inside a hexadecimal number (&H9.5): the body is the
            // longest piece after that number's digits, if any.
            std::size_t k = best;
            while (k < e && isHexDigit(t[k]))
                ++k;
            for (; k < e; ++k)
                if (bodyForward(t.substr(0, e), k) == e)
                    return k;
            return e;
        }
    }
    // A result written back as negative keeps its BoundMinus, so it is scanned as one negative
    // value.
    if (best != e && best > 0 && t[best - 1] == BoundMinus)
        --best;
    return best;
}

bool endsWithValue(View t, std::size_t end)
{
    while (end > 0 && t[end - 1] == U' ')
        --end;
    if (end == 0)
        return false;
    const View head = t.substr(0, end);
    // Only the final characters are tested for TRUE/FALSE; nothing checks what stands before the
    // word.
    return bodyBackward(t, end) != end || head.ends_with(U"TRUE") || head.ends_with(U"FALSE");
}

String resultText(std::string_view result)
{
    String s;
    writeResult(s, 0, 0, result);
    return s;
}

// Replaces [from, to) with the result padded by one space on each side, so that it is not joined
// with a neighbouring digit or letter when the text is scanned again. A leading "-" becomes
// BoundMinus.
void writeResult(String &t, std::size_t from, std::size_t to, std::string_view result)
{
    if (result == "True")
        result = "TRUE";
    else if (result == "False")
        result = "FALSE";
    char32_t buffer[64];
    // The buffer holds 64 characters, so a result longer than 62 raises a maths error.
    if (result.size() + 2 > std::size(buffer))
        failWith(ErrorKind::Maths); // no result is that long
    std::size_t n = 0;
    buffer[n++] = U' ';
    for (std::size_t i = 0; i < result.size(); ++i)
        buffer[n++] = i == 0 && result[i] == '-' ? BoundMinus : char32_t(result[i]);
    buffer[n++] = U' ';
    t.replace(from, to - from, buffer, n);
}

bool startsWithWord(View t, std::size_t at, View word)
{
    return t.size() - at >= word.size() && t.substr(at, word.size()) == word;
}


} // namespace Text

using namespace Text;

namespace {

[[noreturn]] void fail(ErrorKind kind) { throw EvalError(kind); }

// Value of a body that bodyForward accepted in full.
double bodyValue(View body)
{
    // A BoundMinus body is the negated value of the rest.
    if (body[0] == BoundMinus)
        return -bodyValue(body.substr(1));
    // The radix digits accumulate in a double through Checked, so a long &H number ends in an
    // overflow, not in wrapping.
    if (body[0] == U'&') {
        const double radix = radixOf(body[1]);
        double v = 0;
        for (std::size_t i = 2; i < body.size(); ++i) {
            const char32_t c = body[i];
            const int d = isDigit(c) ? int(c - U'0') : int(c - U'A') + 10;
            v = Checked(v * radix + d);
        }
        return v;
    }
    // Short bodies, the usual ones, are converted without a heap allocation.
    char shortBody[64];
    std::string longBody;
    std::string_view ascii;
    // The body holds only ASCII digits, ".", "E" and signs, so copying each char32_t into a char
    // keeps its value.
    if (body.size() <= sizeof shortBody) {
        std::copy(body.begin(), body.end(), shortBody);
        ascii = std::string_view(shortBody, body.size());
    } else {
        longBody.assign(body.begin(), body.end());
        ascii = longBody;
    }
    double v = 0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    // Examples: "1E400" has first digit power 0 and exponent 400, a sum above 0, so it is an
    // overflow. "0.001E-400" gives -3 + -400, so it reads as 0.
    if (ec == std::errc::result_out_of_range) {
        // Too large, or too small to be told from zero: decide by the decimal exponent
        // of the first significant digit.
        const std::size_t ePos = ascii.find('E');
        const std::string mant(ascii.substr(0, ePos));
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

struct Parsed {
    bool ok;
    bool truth;
    bool negative;
    View body; // the number body, or TRUE/FALSE
};

// There are two readings. For TRUE/FALSE, any run of spaces and signs may come first, and an odd
// count of "-" makes it negative ("- -TRUE" is not). For numbers, only one sign is allowed, with
// spaces on either side, and the body must reach the end apart from trailing spaces. "--5" is
// therefore not a value.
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

const char *EvalError::what() const noexcept { return ErrorMessage(kind); }

// ErrorKind::Maths and any value not listed both give "Maths Error".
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

// Each occurrence is tried from the left. In "FLOOR OR 1" the OR at 3 follows "O" and is skipped,
// and 6 is returned.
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

// A ")" just before the operator yields the whole prefix up to that bracket, flagged with
// closingBracket.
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
        // Only one sign is taken, and only when signAnywhere is set or the sign is preceded by
        // spaces alone. In "1-2^2", with op at "^", the "-" has "1" before it, so the operand is
        // "2".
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
            // Before TRUE/FALSE any run of spaces and signs is walked back over; it joins only
            // when signAnywhere is set or the run reaches the text's start.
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
    // start takes in the spaces before the operand, so the replaced piece swallows them.
    while (start > 0 && t[start - 1] == U' ')
        --start;
    return LeftOperand{start, q, false};
}

// Example: "  -  3.5  +" from 0 gives start 2, valueEnd 8 and end 10. Only one sign is allowed
// before a number, while any run of spaces and signs may precede TRUE/FALSE.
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
    const std::size_t valueEnd = end;
    while (end < n && t[end] == U' ')
        ++end;
    return RightOperand{p, end, valueEnd};
}

bool IsValueText(View text) { return parseValueText(text).ok; }

Value ReadValue(View text)
{
    const Parsed p = parseValueText(text);
    if (!p.ok)
        fail(ErrorKind::Syntax);
    if (p.truth) {
        if (p.body == U"FALSE")
            return {0.0, true};
        // TRUE is -1 and a negated TRUE is 1. FALSE is 0 whatever its signs.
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
    // At most 17 significant digits are written, which also keeps the mantissa buffer large
    // enough.
    digits = std::clamp(digits, 1, 17);
    char sci[64];
    // Scientific format with digits-1 places gives exactly digits significant digits, already
    // rounded.
    const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, digits - 1);
    const std::string_view text(sci, std::size_t(res.ptr - sci)); // like -1.23456789012346e+17
    const bool negative = text[0] == '-';
    const std::size_t ePos = text.find('e');
    // The significant digits without the point and without trailing zeros.
    char mantissa[24];
    std::size_t m = 0;
    for (char c : text.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0)))
        if (c != '.')
            mantissa[m++] = c;
    while (m > 1 && mantissa[m - 1] == '0')
        --m;
    int exponent = 0;
    // The "+" is skipped because from_chars for int does not accept one.
    std::from_chars(text.data() + ePos + (text[ePos + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);

    char out[48];
    std::size_t n = 0;
    const auto put = [&](char c) { out[n++] = c; };
    const auto putDigits = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            put(mantissa[i]);
    };
    if (negative)
        put('-');
    // Examples with 15 digits: 1234.5 gives mantissa "12345" and exponent 3, so it is written as
    // "1234.5". 0.0001 gives "0.0001", while 0.00001 (exponent -5) and 1e15 (exponent 15) take
    // exponent form, "1E-05" and "1E+15".
    if (exponent >= -4 && exponent < digits) {
        if (exponent >= 0) {
            const std::size_t whole = std::size_t(exponent) + 1;
            if (m <= whole) {
                putDigits(0, m);
                for (std::size_t i = m; i < whole; ++i)
                    put('0');
            } else {
                putDigits(0, whole);
                put('.');
                putDigits(whole, m);
            }
        } else {
            put('0');
            put('.');
            for (int i = 0; i < -exponent - 1; ++i)
                put('0');
            putDigits(0, m);
        }
    } else {
        put(mantissa[0]);
        if (m > 1) {
            put('.');
            putDigits(1, m);
        }
        put('E');
        put(exponent < 0 ? '-' : '+');
        const int e = std::abs(exponent);
        if (e < 10)
            put('0');
        // The exponent always has at least two digits, and the padding "0" has already been put
        // before it.
        n = std::size_t(std::to_chars(out + n, out + sizeof out, e).ptr - out);
    }
    return std::string(out, n);
}

double Factorial(int n)
{
    if (n < 0)
        fail(ErrorKind::Maths);
    double product = 1;
    // Checked stops the loop with an overflow at 171, so a large n does not run n steps.
    for (int i = 1; i <= n; ++i)
        product = Checked(product * i);
    return product;
}

double RoundHalfEven(double value)
{
    // floor keeps negatives right: -2.5 has whole -3 and fraction 0.5, and -3 is odd, so the
    // result is -2. 2.5 gives 2 and 3.5 gives 4.
    const double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2) != 0))
        return whole + 1;
    return whole;
}

double RoundTo12Places(double value)
{
    // Example: 0.1+0.2 scales to about 300000000000.00004, which rounds to 3e11, giving 0.3.
    const double scaled = value * 1e12;
    if (!std::isfinite(scaled))
        return value; // too large to carry a fraction worth rounding
    return RoundHalfEven(scaled) / 1e12;
}

int ToInt32(double value)
{
    const double r = RoundHalfEven(value);
    // The test is written negated so that NaN also fails. The range is checked after rounding, so
    // 2147483647.5 rounds to 2147483648 and overflows.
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
