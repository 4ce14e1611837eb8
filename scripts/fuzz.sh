#!/usr/bin/env bash
# Builds one libFuzzer target with clang in its own build folder (build-fuzz) and runs it
# for the given number of seconds (default 60). Exits non-zero when the fuzzer finds
# anything (crash, sanitizer report, timeout, leak) or the build fails.
#
#   scripts/fuzz.sh [SECONDS] [TARGET] [libFuzzer options...]
#
# TARGET is one of evaluator (the default), settings_file, help_text, hot_key_settings,
# calendar_file.
# Findings are written to build-fuzz/findings/<target>/.
set -euo pipefail
seconds="${1:-60}"
target="${2:-evaluator}"
shift $(( $# < 2 ? $# : 2 ))
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
options=()

case "$target" in
  evaluator) seeds="$root/calculator/fuzz/corpus"; max_len=2048 ;;
  settings_file|help_text|hot_key_settings) seeds="$root/framework/fuzz/corpus/$target"; max_len=1024 ;;
  calendar_file) seeds="$root/calendar/fuzz/corpus"; max_len=4096
    options+=(-dict="$root/calendar/fuzz/icalendar.dict") ;;
  *) echo "fuzz: no target named $target" >&2; exit 2 ;;
esac

# clang builds the fuzzers; its libFuzzer and sanitizer runtimes come in a package of their own.
command -v clang++ >/dev/null ||
  { echo "fuzz: MISSING: clang++; install the Debian package clang (scripts/setup.sh installs it)" >&2; exit 1; }
runtimes="$(clang++ --print-resource-dir)/lib/linux"
for runtime in fuzzer asan ubsan_standalone; do
  [ -f "$runtimes/libclang_rt.$runtime-$(uname -m).a" ] || {
    echo "fuzz: MISSING: clang's $runtime runtime; install the Debian package libclang-rt-dev (scripts/setup.sh installs it)" >&2
    exit 1
  }
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DTRAYLETS_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target "fuzz_$target" -j"$(nproc)"

# The seed corpus stays as it is in the tree; new inputs go to a working copy per target.
work="$build/corpus/$target"
findings="$build/findings/$target"
mkdir -p "$work" "$findings"
cp -n "$seeds"/* "$work"/

"$build/bin/fuzz_$target" "$work" \
  -max_total_time="$seconds" -max_len="$max_len" -timeout=5 -rss_limit_mb=2048 \
  -artifact_prefix="$findings/" -print_final_stats=1 "${options[@]}" "$@"
