#!/usr/bin/env bash
# Sets up, builds and starts the three tray tools on the current desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
for tool in Sumlet Glyphlet Datelet; do
  if [ -x "build/bin/$tool" ]; then
    echo "starting $tool"
    "build/bin/$tool" &
  fi
done
