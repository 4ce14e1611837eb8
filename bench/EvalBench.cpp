// Time per sum for typical sums and for the worst shapes at the 500-character limit.

#include "Eval.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// pattern repeated until the text would pass length, then closed with tail.
std::u32string fill(std::u32string_view head, std::u32string_view pattern, std::u32string_view tail,
                    std::size_t length = 500)
{
    std::u32string s(head);
    while (s.size() + pattern.size() + tail.size() <= length)
        s += pattern;
    s += tail;
    return s;
}

std::u32string nested(std::u32string_view open, std::u32string_view core, std::u32string_view close)
{
    std::u32string s(core);
    while (s.size() + open.size() + close.size() <= 500)
        s = std::u32string(open) + s + std::u32string(close);
    return s;
}

void run(benchmark::State &state, const std::u32string &sum, const std::string &name = {}, bool degrees = false)
{
    EvalContext context;
    context.AnglesInDegrees = degrees;
    context.random = [] { return 0.5f; };
    const EvalResult check = EvaluateSum(sum, false, context);
    state.SetLabel((name.empty() ? "" : name + ", ") + std::to_string(sum.size()) + " chars -> " +
                   check.text.substr(0, 24));
    for (auto _ : state) {
        EvalResult r = EvaluateSum(sum, false, context);
        benchmark::DoNotOptimize(r);
    }
}

const std::vector<std::u32string> typical = {
    U"2+3*4",
    U"SQR(16)/2",
    U"200*15%",
    U"5!",
    U"1<2",
    U"(1+2)*3-4/5",
    U"SIN 30 + COS 60",
    U"2^10 MOD 7",
    U"1/3*3",
    U"RND*100",
    U"123456.789*987.654321-1E+5",
    U"HARCTAN 0.5 + LOG 1000 - LN 2.5",
    U"[2+3]×4÷5 + 1½ + 3²",
    U"TRUE AND NOT 0 OR 6 XOR 3",
    U"(((1+2)*(3+4))-((5-6)/(7+8)))^2",
    U"INV COS 0.5 + SQUARE ROOT OF 16",
};

void BM_Typical(benchmark::State &state) { run(state, typical[std::size_t(state.range(0))]); }
BENCHMARK(BM_Typical)->DenseRange(0, int(typical.size()) - 1)->Unit(benchmark::kMicrosecond);

struct Worst {
    const char *name;
    std::u32string sum;
};

const std::vector<Worst> &worst()
{
    static const std::vector<Worst> cases = {
        {"additions", fill(U"1", U"+1", U"")},
        {"subtractions", fill(U"1000", U"-1", U"")},
        {"mixed operators", fill(U"1", U"*2-3/4+5^1\\1", U"")},
        {"powers", fill(U"1", U"^1", U"")},
        {"comparisons", fill(U"1", U"<2", U"")},
        {"logical", fill(U"1", U" AND 3 OR 5 XOR 2", U"")},
        {"MOD chain", fill(U"1000000", U" MOD 7777", U"")},
        {"deep brackets", nested(U"(", U"1", U")")},
        {"deep square brackets", nested(U"[", U"1", U"]")},
        {"brackets with work", nested(U"(1+", U"1", U")")},
        {"functions nested", nested(U"SIN(", U"1", U")")},
        {"many functions", fill(U"0", U"+SIN 1", U"")},
        {"function keywords", fill(U"", U"HARCCOSEC ", U"1")},
        {"NOT chain", fill(U"", U"NOT ", U"0")},
        {"values before functions", fill(U"1", U"+2SIN1", U"")},
        {"negative brackets", fill(U"1", U"+(-2)^2", U"")},
        {"factorials", fill(U"1", U"+3!", U"")},
        {"percentages", fill(U"1", U"+50%", U"")},
        {"sign run", fill(U"1", U"-", U"1")},
        {"sign and space run", fill(U"1", U" - +", U" 1")},
        {"spaces", fill(U"1", U" ", U"+1")},
        {"unresolved operators", fill(U"", U"A+", U"1+1")},
        {"long numbers", fill(U"", U"1", U"")},
        {"long operands", fill(U"1111111111.11111", U"+1111111111.11111", U"")},
        {"exponents", fill(U"1E-05", U"+1E-05", U"")},
        {"truth values", fill(U"TRUE", U"-TRUE", U"")},
        {"random keywords", fill(U"RND", U"+RANDOM-RAND", U"")},
        {"pi", fill(U"PI", U"*PI", U"")},
        {"implicit products", fill(U"1", U"(2)", U"")},
        {"clean-up characters", fill(U"1", U"×2÷2½²", U"")},
        {"spellings", fill(U"0", U"+HYPARCTANGENT OF 0.5", U"")},
        {"x signs", fill(U"1", U"x1", U"")},
        {"syntax error at the end", fill(U"1", U"+1", U"+")},
    };
    return cases;
}

void BM_Worst500(benchmark::State &state)
{
    const Worst &w = worst()[std::size_t(state.range(0))];
    run(state, w.sum, w.name);
}
BENCHMARK(BM_Worst500)->DenseRange(0, int(worst().size()) - 1)->Unit(benchmark::kMicrosecond);

} // namespace
