#!/usr/bin/env bash
# Sets up, builds and starts the three tray tools on the current desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Nothing to show the tools on: say how to see them anyway instead of three failures.
  cat >&2 <<'EOF_'
No graphical display here (DISPLAY is not set): the tools live in the tray of a
desktop session, so they were built but not started. To see them anyway:

  scripts/screenshots.sh build/bin /tmp/traylets-shots
      starts each tool on a private virtual desktop (Xvfb, openbox, trayer), opens
      its panel and saves a picture of each: /tmp/traylets-shots/sumlet.png,
      glyphlet.png and datelet.png

Or log in to a desktop session and run scripts/run.sh from a terminal there.
EOF_
  exit 0
fi
for tool in Sumlet Glyphlet Datelet; do
  if [ -x "build/bin/$tool" ]; then
    echo "starting $tool"
    "build/bin/$tool" &
  fi
done
