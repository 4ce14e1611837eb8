// How an answer is shown (its base and decimal sign), and how an answer as shown is read
// back for ANS.

#include "EvalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace Eval::Text {
namespace {

// A whole number of the 32-bit range in base 16, 8 or 2, negative values in two's
// complement: -1 is &HFFFFFFFF.
std::string radixText(std::int32_t value, int base)
{
    auto bits = static_cast<std::uint32_t>(value);
    std::string digits;
    do {
        digits.push_back("0123456789ABCDEF"[bits % static_cast<std::uint32_t>(base)]);
        bits /= static_cast<std::uint32_t>(base);
    } while (bits != 0);
    std::reverse(digits.begin(), digits.end());
    const char *prefix = base == 16 ? "&H" : base == 8 ? "&O" : "&B";
    return prefix + digits;
}

} // namespace

std::string presentAnswer(std::string answer, const EvalContext &context)
{
    if (answer == "True" || answer == "False")
        return answer;
    if (context.answerBase == 16 || context.answerBase == 8 || context.answerBase == 2) {
        double value = 0;
        const auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), value);
        if (error == std::errc() && end == answer.data() + answer.size() && value == std::floor(value) &&
            value >= -2147483648.0 && value <= 2147483647.0)
            return radixText(static_cast<std::int32_t>(value), context.answerBase);
    }
    if (context.decimalComma)
        std::replace(answer.begin(), answer.end(), '.', ',');
    return answer;
}

} // namespace Eval::Text

std::string AnswerValue(std::string_view answer)
{
    using namespace Eval::Text;
    std::string text;
    for (const char c : answer)
        text.push_back(c >= 'a' && c <= 'z' ? char(c - 32) : c == ',' ? '.' : c);
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (text == "TRUE" || text == "FALSE")
        return text;
    if (text.size() > 64 || !std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; }))
        return {};
    return Eval::IsValueText(widen(text)) ? text : std::string();
}
