#!/usr/bin/env bash
# Takes a picture of each tool's open panel for the README, on a private virtual desktop:
#
#   scripts/screenshots.sh [BIN_DIR] [OUT_DIR]      (defaults: build/bin and docs)
#
# Each tool is started with fresh settings, its tray icon clicked, and the panel window
# saved as OUT_DIR/<tool>.png.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

if [ -z "${TRAYLETS_SCREENSHOTS_INSIDE:-}" ]; then
  bin=$(realpath "${1:-$root/build/bin}")
  out=$(realpath -m "${2:-$root/docs}")
  mkdir -p "$out"
  exec env TRAYLETS_SCREENSHOTS_INSIDE=1 "$here/with-desktop.sh" "$0" "$bin" "$out"
fi
bin=$1
out=$2

# Waits up to about ten seconds for a command to print something, and prints it.
wait_for() {
  local result
  for _ in $(seq 200); do
    result=$("$@" 2>/dev/null || true)
    if [ -n "$result" ]; then echo "$result"; return 0; fi
    sleep 0.05
  done
  echo "screenshots: gave up waiting for: $*" >&2
  return 1
}

# The tool's mapped windows wider than a tray icon (its panel), one id.
panel() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if [ "$WIDTH" -gt 100 ] && [ "$WIDTH" -ne "$2" ]; then echo "$id"; return 0; fi
  done
  return 1
}

status=0
for tool in Sumlet Glyphlet Datelet; do
  "$bin/$tool" &
  pid=$!
  icon=$(python3 -c "
import sys; sys.path.insert(0, '$root/tests/e2e')
import desktop
print(*desktop.tray_icon('$tool'))") || { status=1; kill "$pid"; continue; }
  sleep 3.5 # the splash goes by itself
  xdotool mousemove --sync $icon click 1
  # 306 is the splash's width: never mistake it for the panel.
  if id=$(wait_for panel "$tool" 306); then
    if [ "$tool" = Sumlet ]; then
      # A worked sum, so the picture shows an answer.
      xdotool windowactivate --sync "$id" type --delay 20 '200*15%'
      xdotool key Return
    elif [ "$tool" = Glyphlet ]; then
      # A search by name, so the picture shows the find box and its match.
      xdotool windowactivate --sync "$id" key ctrl+f
      xdotool type --delay 20 'e acute'
      xdotool key Return
    fi
    sleep 0.5 # let it draw
    import -window "$id" -strip "$out/${tool,,}.png"
    echo "screenshots: $out/${tool,,}.png"
  else
    status=1
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
exit $status
