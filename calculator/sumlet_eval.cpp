// sumlet-eval: works sums out on the command line with the calculator's own evaluator.

#include "Eval.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char usage[] =
    "Usage: sumlet-eval [--degrees] [--decimal-comma] [--base hex|oct|bin] [--] [SUM ...]\n"
    "\n"
    "Works out each SUM exactly as the calculator does, or, when no SUM is given,\n"
    "each line of standard input (UTF-8; only the line ending \\n or \\r\\n is removed).\n"
    "Prints one line per sum: the answer, or \"Error: \" followed by the message.\n"
    "Each sum sees the answer of the last one that worked out as ANS, and a sum that\n"
    "begins with an operator such as * or MOD goes on from it.\n"
    "\n"
    "Options:\n"
    "  --degrees        trigonometric functions take and give angles in degrees\n"
    "  --decimal-comma  \",\" is the decimal point in sums and answers (2,5*2 is 5)\n"
    "  --base BASE      whole-number answers in hex (&HFF), oct (&O377) or bin (&B101)\n"
    "  --help           show this text and exit\n"
    "  --               every argument after this is a sum\n"
    "\n"
    "Before \"--\", an argument that starts with \"--\" and a letter is an option; any other\n"
    "argument, including one that starts with a single \"-\" such as -5+2, is a sum.\n"
    "Write \"--\" first for a sum that itself starts with \"--\" and a letter (-- --TRUE).\n"
    "\n"
    "Exit status: 0 when every sum succeeded, 1 when any failed, 2 for bad usage.\n";

// Only "--" followed by a letter counts: "--x" does, "--5" does not. A bare "--" has length 2, so
// it fails the size check.
bool looksLikeOption(std::string_view arg)
{
    return arg.size() > 2 && arg.substr(0, 2) == "--" &&
           ((arg[2] >= 'a' && arg[2] <= 'z') || (arg[2] >= 'A' && arg[2] <= 'Z'));
}

// Works out one sum and prints its line; true on success.
bool evaluateAndPrint(std::string_view sum, EvalContext &context)
{
    // Each sum is decoded from UTF-8 and worked out as a top-level sum. All sums share one
    // context.
    const EvalResult result = EvaluateSum(decodeUtf8(sum), false, context);
    if (result.success) {
        std::cout << result.text << '\n';
        // Only an answer that works out becomes ANS; a failed sum leaves the previous answer in
        // place.
        context.lastAnswer = result.text;
    }
    else
        std::cout << "Error: " << result.text << '\n';
    return result.success;
}

} // namespace

int main(int argc, char **argv)
{
    EvalContext context;
    std::vector<std::string_view> sums;
    // Once "--" is seen, every later argument, "--help" included, is taken as a sum.
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--degrees") {
            context.AnglesInDegrees = true;
        } else if (!optionsEnded && arg == "--decimal-comma") {
            context.decimalComma = true;
        } else if (!optionsEnded && (arg == "--base" || arg.starts_with("--base="))) {
            std::string_view base;
            if (arg == "--base") {
                if (i + 1 < argc)
                    base = argv[++i];
            } else {
                base = arg.substr(7);
            }
            // "dec" sets 10 again, so the last --base given is the one that applies.
            if (base == "hex")
                context.answerBase = 16;
            else if (base == "oct")
                context.answerBase = 8;
            else if (base == "bin")
                context.answerBase = 2;
            else if (base == "dec")
                context.answerBase = 10;
            else {
                std::cerr << "sumlet-eval: --base takes hex, oct, bin or dec\n"
                          << "Try 'sumlet-eval --help'.\n";
                return 2;
            }
        } else if (!optionsEnded && arg == "--help") {
            std::cout << usage;
            return 0;
        } else if (!optionsEnded && looksLikeOption(arg)) {
            std::cerr << "sumlet-eval: unknown option " << arg << "\n"
                      << "Try 'sumlet-eval --help'.\n";
            return 2;
        } else {
            sums.push_back(arg);
        }
    }

    // Set once after parsing; every sum then uses this same context.
    context.random = clockSeededRandom();
    bool allSucceeded = true;
    if (!sums.empty()) {
        // The call comes before the &&, so every sum runs and prints even after one has failed.
        for (const std::string_view sum : sums)
            allSucceeded = evaluateAndPrint(sum, context) && allSucceeded;
    } else {
        // Buffered both ways; the answers go out whenever the input read so far is used
        // up, so a program that writes one sum and waits for its answer gets it at once.
        std::ios::sync_with_stdio(false);
        std::cin.tie(nullptr);
        std::string line;
        while (std::getline(std::cin, line)) {
            // getline has already removed the \n; dropping one trailing \r handles \r\n endings.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            allSucceeded = evaluateAndPrint(line, context) && allSucceeded;
            if (std::cin.rdbuf()->in_avail() <= 0)
                std::cout.flush();
        }
    }
    std::cout.flush();
    // With no sums and empty input nothing is evaluated, and the status is 0.
    return allSucceeded ? 0 : 1;
}
