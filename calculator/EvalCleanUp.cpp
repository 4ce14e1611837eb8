// The clean-up of a typed sum: characters deleted and replaced, X as a multiplication
// sign, other spellings, random numbers and pi, equals signs at the ends; and the
// decoding of typed UTF-8.

#include "EvalText.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <random>

namespace Eval::Text {
namespace {

// Replaces every occurrence of `from`, left to right, without looking again at what was
// put in.
void replaceAll(String &t, View from, View to)
{
    std::size_t pos = t.find(from);
    if (pos == String::npos)
        return;
    String out;
    out.reserve(t.size() + 16);
    std::size_t last = 0;
    while (pos != String::npos) {
        out.append(t, last, pos - last);
        out.append(to);
        last = pos + from.size();
        pos = t.find(from, last);
    }
    out.append(t, last, String::npos);
    t.swap(out);
}

// Characters the clean-up drops, and single characters it writes another way.
bool isDeleted(char32_t c)
{
    switch (c) {
    case U'#': case U';': case U'"': case U'\'': case U'~': case U'?':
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

// Drops the commas that group the digits of a decimal number in threes (1,000 or
// 12,345,678.5); any other comma (1,5 or ,5 or after a bracket) is a syntax error rather
// than a separator that would silently turn 1,5 into 15.
void dropThousandsSeparators(String &t)
{
    if (t.find(U',') == String::npos)
        return;
    const std::size_t n = t.size();
    String out;
    out.reserve(n);
    auto copyWhile = [&](std::size_t i, auto test) {
        while (i < n && test(t[i]))
            out.push_back(t[i++]);
        return i;
    };
    std::size_t i = 0;
    while (i < n) {
        const char32_t c = t[i];
        if (c == U',')
            throw EvalError(ErrorKind::Syntax);
        if (c == U'&' && i + 1 < n && radixOf(t[i + 1]) != 0) {
            // &H1F, &O17, &B101: never grouped.
            const int radix = radixOf(t[i + 1]);
            out.append(t, i, 2);
            i = copyWhile(i + 2, [radix](char32_t d) { return isRadixDigit(d, radix); });
        } else if (c == U'.') {
            // The digits after a decimal point are never grouped.
            out.push_back(c);
            i = copyWhile(i + 1, isDigit);
        } else if (c == U'E' && i > 0 && (isDigit(t[i - 1]) || t[i - 1] == U'.')) {
            // An exponent's digits are never grouped either.
            out.push_back(c);
            ++i;
            if (i < n && isSign(t[i]))
                out.push_back(t[i++]);
            i = copyWhile(i, isDigit);
        } else if (isDigit(c)) {
            const std::size_t start = i;
            i = copyWhile(i, isDigit);
            if (i < n && t[i] == U',') {
                // A first group of one to three digits, then groups of exactly three.
                if (i - start > 3)
                    throw EvalError(ErrorKind::Syntax);
                while (i < n && t[i] == U',') {
                    const bool group = i + 3 < n && isDigit(t[i + 1]) && isDigit(t[i + 2]) && isDigit(t[i + 3]) &&
                                       (i + 4 == n || !isDigit(t[i + 4]));
                    if (!group)
                        throw EvalError(ErrorKind::Syntax);
                    out.append(t, i + 1, 3);
                    i += 4;
                }
            }
        } else {
            out.push_back(c);
            ++i;
        }
    }
    t.swap(out);
}

// An &H, &O or &B number of the 32-bit width with its top bit set stands for the
// negative value its bits have in two's complement (&HFFFFFFFF is -1): answers shown in
// another base than 10 are written that way.
void readFullWidthRadixNumbersAsNegative(String &t)
{
    for (std::size_t i = 0; i + 2 < t.size(); ++i) {
        const int radix = t[i] == U'&' ? radixOf(t[i + 1]) : 0;
        if (radix == 0)
            continue;
        std::size_t end = i + 2;
        double value = 0;
        while (end < t.size() && isRadixDigit(t[end], radix)) {
            const char32_t d = t[end++];
            value = value * radix + (isDigit(d) ? int(d - U'0') : int(d - U'A') + 10);
        }
        if (value >= 2147483648.0 && value < 4294967296.0) {
            const String negative = U"(" + widen(std::to_string(static_cast<long long>(value) - 4294967296LL)) + U")";
            t.replace(i, end - i, negative);
            end = i + negative.size();
        }
        i = end - 1;
    }
}

// Does the sum begin with an operator that needs a value before it? Then it goes on
// from the last answer (*2 doubles it); "+" and "-" begin a signed number instead.
bool beginsWithOperator(View t)
{
    t = trimSpaces(t);
    if (t.empty())
        return false;
    switch (t.front()) {
    case U'*': case U'/': case U'\\': case U'^': case U'<': case U'>': case U'!': case U'%':
        return true;
    default:
        break;
    }
    for (const View word : {View(U"MOD"), View(U"AND"), View(U"OR"), View(U"XOR"), View(U"EQV"), View(U"IMP")})
        if (FindKeyword(t, word) == 0)
            return true;
    return false;
}

// What ANS stands for in the working text: the last answer, in brackets where it is a
// number (2ANS is twice it), 0 when there is none.
String lastAnswerText(const EvalContext &context)
{
    const std::string value = AnswerValue(context.lastAnswer);
    if (value.empty())
        return U"(0)";
    if (value == "TRUE" || value == "FALSE")
        return U" " + widen(value) + U" ";
    return U"(" + widen(value) + U")";
}

String bracketed(float r)
{
    String s = U"(";
    s += widen(Eval::NumberToText(double(r), 7));
    s += U")";
    return s;
}

} // namespace

String trimmedUpper(View sum)
{
    String t(trimSpaces(sum));
    for (char32_t &c : t)
        if (c >= U'a' && c <= U'z')
            c -= 32;
    return t;
}

void cleanUp(String &t, EvalContext &context)
{
    String out;
    out.reserve(t.size() + 16);
    for (char32_t c : t) {
        if (isDeleted(c))
            continue;
        if (c == U',') {
            out.push_back(context.decimalComma ? U'.' : U',');
            continue;
        }
        if (c == BoundMinus) {
            out.push_back(U'\uFFFD'); // typed, it is no sign, only an unknown character
            continue;
        }
        const View r = replacementFor(c);
        if (r.empty())
            out.push_back(c);
        else
            out.append(r);
    }
    t.swap(out);
    if (!context.decimalComma)
        dropThousandsSeparators(t);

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

    // Every other spelling has letters in it; most sums have none.
    const bool letters = std::any_of(t.begin(), t.end(), [](char32_t c) { return c >= U'A' && c <= U'Z'; });
    for (const auto &[from, to] : spellings)
        if (letters || from == U"()")
            replaceAll(t, from, to);

    if (!context.random)
        context.random = clockSeededRandom();
    const float r1 = context.random();
    const float r2 = context.random();
    const float r3 = context.random();
    if (letters) {
        replaceAll(t, U"RANDOM", bracketed(r1));
        replaceAll(t, U"RAND", bracketed(r2));
        replaceAll(t, U"RND", bracketed(r3));
        replaceAll(t, U"PI", U"(3.14159265359)");
        replaceAll(t, U"ANS", lastAnswerText(context));
    }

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

    if (beginsWithOperator(t))
        t.insert(0, lastAnswerText(context));
    if (context.answerBase != 10)
        readFullWidthRadixNumbersAsNegative(t);
}

} // namespace Eval::Text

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
