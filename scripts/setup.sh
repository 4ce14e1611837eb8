#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the tools.
# Skips what is already installed; works as root or through sudo.
#
#   setup.sh              what the README's two commands need
#   setup.sh --desktops   also the other real desktops scripts/test-desktops.sh runs
#                         (Plasma's panel, LXQt's panel, GNOME's shell)
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
  # the calendar's words for a week, from the locale data Qt's own ICU library holds
  libicu-dev
  # the calendar's reading of the user's iCalendar files
  libical-dev
  # run: the X11 platform plugin and SVG icons
  qt6-qpa-plugins libqt6svg6
  libx11-dev libxcb1-dev libxcb-keysyms1-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev python3
  # calendar files written as programs write them: events with rules and time zones, and
  # a country's public holidays
  python3-icalendar python3-holidays
  # the desktop's calendar server, which writes its own calendar file, and its client
  # library for Python, to make and change events in it as its calendar programs do
  evolution-data-server gir1.2-ecal-2.0 gir1.2-edataserver-1.2 python3-gi
  # the fuzzers and the sanitizer build: clang with its libFuzzer and sanitizer runtimes,
  # which clang only recommends
  clang libclang-rt-dev
  # packaging: dpkg-shlibdeps for the package's library list, a check of the menu entries,
  # Debian's package checker, the AppStream validator, and man to render the manual pages
  dpkg-dev desktop-file-utils lintian appstream man-db groff-base
  # the virtual desktop the tests drive
  xvfb xauth openbox trayer xdotool xclip x11-utils x11-xserver-utils imagemagick dbus-x11 faketime
  # the Wayland desktop the tests drive: compositor, XWayland, a StatusNotifier panel,
  # screenshots, the portal stand-in's D-Bus library, the virtual pointer's and
  # keyboard's build, Qt's native Wayland platform
  sway xwayland waybar grim python3-dbus-next libwayland-dev libxkbcommon-dev qt6-wayland
  # the accessibility bus and its Python client: the tests read what a screen reader is told
  at-spi2-core python3-pyatspi
  # a real screen reader speaking into a file through speech-dispatcher's generic module
  orca speech-dispatcher
  # a real desktop for the tests: Plasma 5.27's compositor (kglobalaccel inside it) with
  # the desktop portal and its KDE backend, KWin's fake-input protocol for key presses;
  # Xfce's panel with a notification area
  kwin-wayland xdg-desktop-portal xdg-desktop-portal-kde plasma-wayland-protocols
  # the portal opens System Settings on the tool's shortcut through xdg-open and kde-open5
  systemsettings xdg-utils kde-cli-tools
  xfce4-panel xfconf
  # fonts the layouts name
  fonts-liberation fonts-dejavu-core
  # a desktop's font size and palette for the tools, as the qt6ct theme gives them
  qt6ct
  # the data of other languages, for running the tools in other locales
  locales-all fonts-lohit-deva
)
if [ "${1:-}" = --desktops ]; then
  # Plasma's panel and tray (on X11 and on KWin), LXQt's panel, GNOME's shell with the
  # AppIndicator extension, and gsettings to turn the extension on
  packages+=(plasma-desktop plasma-workspace qtwayland5 lxqt-panel gnome-shell gnome-shell-extension-appindicator
    libglib2.0-bin)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "setup: installing ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
