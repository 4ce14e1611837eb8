#!/usr/bin/env bash
# Runs one command inside a private virtual desktop: Xvfb on a free display, a D-Bus
# session of its own, the openbox window manager and the trayer tray host. The command
# gets DISPLAY and fresh XDG_CONFIG_HOME and XDG_RUNTIME_DIR folders. Everything is torn
# down afterwards, also on failure or timeout; only processes started here are ended.
#
#   with-desktop.sh COMMAND [ARG...]        (DESKTOP_TIMEOUT=seconds, default 600)
#
# DESKTOP_NEED names further programs the command runs; each one missing, like a
# missing part of the desktop, ends the run at once with a line naming its package.
set -u

timeout_s=${DESKTOP_TIMEOUT:-600}
work=$(mktemp -d "${TMPDIR:-/tmp}/traylets-desktop.XXXXXX")
chmod 700 "$work"
mkdir -m 700 "$work/config" "$work/run"
pids=()

say() { echo "with-desktop: $*" >&2; }
# shellcheck source=desktop-lib.sh
. "$(dirname "$0")/desktop-lib.sh"

cleanup() {
  # Programs the command left behind: recognised by our private runtime folder.
  kill_runtime_users "$work/run"
  stop_started
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
# The desktop, and what the tests run on it to press keys, look and read.
need Xvfb xdpyinfo dbus-daemon openbox trayer xdotool xprop xwininfo xclip xmessage xset xrandr xmodmap \
  import convert compare /usr/libexec/at-spi-bus-launcher python3 python3:pyatspi ${DESKTOP_NEED:-}

# Xvfb chooses a free display number itself and tells it through a file descriptor,
# so two runs at once never collide.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 20 "Xvfb" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
wait_for 20 "the X display" xdpyinfo

# The virtual desktop is openbox's, whatever desktop the caller runs in: the tools
# adapt to the desktop they are told of.
unset WAYLAND_DISPLAY SESSION_MANAGER XDG_CURRENT_DESKTOP
export XDG_SESSION_TYPE=x11

if command -v dbus-daemon >/dev/null; then
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>/dev/null &
  pids+=($!)
  wait_for 20 "D-Bus" test -s "$work/bus"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
else
  unset DBUS_SESSION_BUS_ADDRESS
fi

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 20 "openbox" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

if [ "${DESKTOP_NO_TRAY:-0}" != 1 ]; then
  trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
    --SetPartialStrut true --expand true --transparent false --tint 0xdddddd >"$work/trayer.log" 2>&1 &
  pids+=($!)
  wait_for 20 "trayer" sh -c 'xdotool search --classname trayer | grep -q .'
fi

for pid in "${pids[@]}"; do disown "$pid" 2>/dev/null; done
export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/run"
timeout --kill-after=10 "$timeout_s" "$@"
status=$?
[ $status -eq 124 ] && say "timed out after ${timeout_s}s: $*"
exit $status
