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
    case U'#': case U',': case U';': case U'"': case U'\'': case U'~': case U'?':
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
