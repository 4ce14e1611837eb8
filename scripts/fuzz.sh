#!/usr/bin/env bash
# Builds the evaluator's libFuzzer target with clang in its own build folder (build-fuzz)
# and runs it for the given number of seconds (default 60). Exits non-zero when the
# fuzzer finds anything (crash, sanitizer report, timeout, leak) or the build fails.
# Findings are written to build-fuzz/findings/.
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"

command -v clang++ >/dev/null || { echo "fuzz: clang++ not found" >&2; exit 1; }

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DTRAYLETS_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target fuzz_evaluator -j"$(nproc)"

# The seed corpus stays as it is in the tree; new inputs go to a working copy.
work="$build/corpus"
mkdir -p "$work" "$build/findings"
cp -n "$root"/calculator/fuzz/corpus/* "$work"/

"$build/bin/fuzz_evaluator" "$work" \
  -max_total_time="$seconds" -max_len=2048 -timeout=5 -rss_limit_mb=2048 \
  -artifact_prefix="$build/findings/" -print_final_stats=1
