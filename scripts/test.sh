#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)" -LE more-desktops || status=$?
scripts/skip-reasons.sh build
[ -z "${status:-}" ] || exit "$status"

# The unit and in-process window tests once more with AddressSanitizer and
# UndefinedBehaviorSanitizer in every target of ours; only their programs are built.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTRAYLETS_SANITIZE=ON
cmake --build build-asan -j"$(nproc)" --target unit_and_gui_tests
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -R '^(unit|gui)\.'
