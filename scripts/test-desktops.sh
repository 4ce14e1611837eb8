#!/usr/bin/env bash
# Sets up, builds and runs the tests against every real desktop the README's table
# names (the two of them the main suite runs, and Plasma's panel on X11 and on Wayland,
# LXQt's panel and GNOME's shell), one at a time. Run it before changing the tray or
# hot-key code. Logs and screenshots of each desktop go to build/desktop-logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --desktops
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
rm -rf build/desktop-logs
for test in plasma_portal xfce_panel lxqt_panel plasma_x11_panel plasma_wayland_panel gnome_host; do
  DESKTOP_KEEP_LOGS=$PWD/build/desktop-logs/$test ctest --test-dir build --output-on-failure -R "^desktop\.$test\$" || status=1
done
exit ${status:-0}
