// libFuzzer entry over the evaluator: arbitrary bytes are decoded as UTF-8 and worked out
// as a typed sum (with the clean-up) and as a bracket's contents. The first byte chooses
// the options: radians or degrees, the decimal comma, the answer base and the last
// answer that ANS stands for. Any crash, hang, sanitizer report or an answer that breaks
// the evaluator's promises (ASCII text, a message from the fixed set) is a finding, and
// so is an answer that reads back as no value or, typed again, gives another answer.

#include "Eval.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool isKnownMessage(const std::string &text)
{
    return text.empty() || text == "Syntax Error" || text == "Overflow (number is too large to handle)" ||
           text == "Cannot divide by zero" || text == "Out of memory" || text == "Maths Error" ||
           text == "Sorry, this sum is too long to be processed";
}

void check(const EvalResult &r)
{
    for (const char c : r.text)
        if (static_cast<unsigned char>(c) >= 0x80 || c < 0x20)
            std::abort();
    if (!r.success && !isKnownMessage(r.text))
        std::abort();
    if (r.success && r.text.empty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static constexpr int bases[] = {10, 16, 8, 2};
    static const char *const lastAnswers[] = {"", "21", "-2,5", "&HFFFFFFFF", "True", "1E+300", "2+3", "&B101"};
    EvalContext context;
    context.AnglesInDegrees = (data[0] & 1) != 0;
    context.decimalComma = (data[0] & 2) != 0;
    context.answerBase = bases[(data[0] >> 2) & 3];
    context.lastAnswer = lastAnswers[(data[0] >> 4) & 7];
    float next = 0.0f;
    context.random = [&next] { return next = next < 0.9f ? next + 0.3f : 0.0f; };
    const std::u32string sum = decodeUtf8(std::string_view(reinterpret_cast<const char *>(data + 1), size - 1));
    const EvalResult result = EvaluateSum(sum, false, context);
    check(result);
    if (result.success && result.text != "42") {
        // What the panel shows goes into its list and comes back as ANS: it must read as
        // one value, and typed again (no random numbers left in it) give itself.
        if (AnswerValue(result.text).empty())
            std::abort();
        const EvalResult again = EvaluateSum(decodeUtf8(result.text), false, context);
        if (!again.success || again.text != result.text)
            std::abort();
    }
    // Inner evaluations have no length limit; keep them to the size a typed sum can reach.
    if (sum.size() <= 600)
        check(EvaluateSum(sum, true, context));
    return 0;
}
