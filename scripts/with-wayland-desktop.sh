#!/usr/bin/env bash
# Runs one command inside a private Wayland desktop: headless sway with XWayland, a
# D-Bus session of its own, a stand-in for the desktop portal's global shortcuts, the
# waybar panel with its StatusNotifier tray, a virtual pointer and a virtual keyboard.
# The command gets WAYLAND_DISPLAY, DISPLAY (XWayland), SWAYSOCK, fresh XDG_CONFIG_HOME
# and XDG_RUNTIME_DIR folders, and WAYBAR_CONFIG, WAYBAR_STYLE and WAYBAR_PID to stop
# and start the panel. Everything is torn down afterwards, also on failure or timeout;
# only processes started here are ended.
#
#   with-wayland-desktop.sh COMMAND [ARG...]
#
#   DESKTOP_TIMEOUT   seconds, default 600
#   VIRTUAL_SEAT      the program that gives the seat a pointer and a keyboard
#                     (tests/wayland); the command gets VIRTUAL_KEYBOARD_SOCKET to
#                     have keys typed through it
#   DESKTOP_SHARE     colon-separated files and folders the command needs; copied
#                     where the desktop's user can read them when it could not, and
#                     their paths rewritten in the arguments and in TRAYLETS_BIN,
#                     VIRTUAL_SEAT and PYTHONPATH
#   DESKTOP_NO_TRAY=1 no panel at start
#
# sway refuses to run as root: started as root, the desktop and the command run as the
# user nobody, with a home and runtime folder of their own.
set -u

timeout_s=${DESKTOP_TIMEOUT:-600}
say() { echo "with-wayland-desktop: $*" >&2; }
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=desktop-lib.sh
. "$here/desktop-lib.sh"

# The desktop, and what the tests run on it; checked once, before the user changes.
[ "${WAYLAND_DESKTOP_INNER:-0}" = 1 ] ||
  need sway swaymsg Xwayland xdpyinfo waybar grim dbus-daemon xprop xwininfo python3 python3:dbus_next

if [ "$(id -u)" = 0 ] && [ "${WAYLAND_DESKTOP_INNER:-0}" != 1 ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/traylets-wayland.XXXXXX")
  chmod 755 "$work"
  mkdir -p "$work/share"
  cleanup_outer() {
    kill_runtime_users "$work/inner/run"
    rm -rf "$work"
  }
  trap cleanup_outer EXIT
  trap 'exit 130' INT TERM HUP

  # Paths the unprivileged user cannot read are copied into the shared folder.
  args=("$@")
  vars=(TRAYLETS_BIN VIRTUAL_SEAT PYTHONPATH)
  n=0
  IFS=: read -r -a shares <<<"${DESKTOP_SHARE:-}"
  for path in "${shares[@]}"; do
    [ -e "$path" ] || continue
    if setpriv --reuid=nobody --regid=nogroup --clear-groups test -r "$path" 2>/dev/null; then
      continue
    fi
    n=$((n + 1))
    copy="$work/share/$n"
    mkdir -p "$copy"
    cp -a "$path" "$copy/"
    copy="$copy/$(basename "$path")"
    chmod -R a+rX "$work/share/$n"
    for i in "${!args[@]}"; do args[i]=${args[i]//"$path"/"$copy"}; done
    for v in "${vars[@]}"; do
      [ -n "${!v:-}" ] && export "$v=${!v//"$path"/"$copy"}"
    done
  done
  cp "$0" "$work/with-wayland-desktop.sh"
  cp "$here/desktop-lib.sh" "$work/desktop-lib.sh"
  cp "$here/../tests/wayland/mock_portal.py" "$work/mock_portal.py"
  chmod 755 "$work/with-wayland-desktop.sh"
  mkdir -m 755 "$work/inner"
  chown nobody:nogroup "$work/inner"
  WAYLAND_DESKTOP_INNER=1 WAYLAND_DESKTOP_WORK="$work/inner" \
    setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all \
    "$work/with-wayland-desktop.sh" "${args[@]}"
  exit $?
fi

# From here on as an unprivileged user.
if [ -n "${WAYLAND_DESKTOP_WORK:-}" ]; then
  work=$WAYLAND_DESKTOP_WORK
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/traylets-wayland.XXXXXX")
fi
chmod 700 "$work"
mkdir -m 700 "$work/config" "$work/run" "$work/home"
export HOME="$work/home"
pids=()

cleanup() {
  kill_runtime_users "$work/run"
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  if [ -n "${WAYLAND_DESKTOP_WORK:-}" ]; then
    rm -rf "${work:?}"/* # the folder itself belongs to the caller
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

unset DISPLAY WAYLAND_DISPLAY SWAYSOCK SESSION_MANAGER XDG_CURRENT_DESKTOP XDG_SESSION_TYPE
export XDG_RUNTIME_DIR="$work/run"
export XDG_CONFIG_HOME="$work/config"

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>/dev/null &
pids+=($!)
wait_for 20 "D-Bus" test -s "$work/bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")

# The portal first, so that it owns the portal's name before any program asks for it.
portal="$here/mock_portal.py"
[ -f "$portal" ] || portal="$here/../tests/wayland/mock_portal.py"
python3 "$portal" >"$work/portal.out" 2>"$work/portal.log" &
pids+=($!)
wait_for 20 "the portal" grep -q ready "$work/portal.out"

cat >"$work/sway.conf" <<EOF
xwayland force
output HEADLESS-1 resolution 1280x1024 position 0 0
focus_follows_mouse no
exec sh -c 'env >"$work/sway.env.part" && mv "$work/sway.env.part" "$work/sway.env"'
EOF
WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
pids+=($!)
wait_for 30 "sway" test -s "$work/sway.env"
eval "$(grep -E '^(WAYLAND_DISPLAY|DISPLAY|SWAYSOCK)=' "$work/sway.env" | sed 's/^/export /')"
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway
wait_for 30 "XWayland" xdpyinfo

# A headless seat has no pointer and no keyboard until a client adds them. The one
# keyboard stays for the whole session with one keymap: a keyboard that comes and goes
# with each typing program loses the first keys and the focus, and one whose keymap
# changes with the text loses the keys of a program that reads the new keymap late.
if [ -n "${VIRTUAL_SEAT:-}" ]; then
  export VIRTUAL_KEYBOARD_SOCKET="$XDG_RUNTIME_DIR/virtual-keyboard.socket"
  "$VIRTUAL_SEAT" "$VIRTUAL_KEYBOARD_SOCKET" >"$work/seat.out" 2>"$work/seat.log" &
  pids+=($!)
  wait_for 20 "the virtual pointer and keyboard" grep -q ready "$work/seat.out"
fi

export WAYBAR_CONFIG="$work/waybar.json" WAYBAR_STYLE="$work/waybar.css"
cat >"$WAYBAR_CONFIG" <<'EOF'
{
  "layer": "top",
  "position": "bottom",
  "height": 26,
  "modules-left": [],
  "modules-center": [],
  "modules-right": ["tray"],
  "tray": {"icon-size": 18, "spacing": 6}
}
EOF
cat >"$WAYBAR_STYLE" <<'EOF'
* { font-family: "DejaVu Sans"; font-size: 12px; min-height: 0; }
window#waybar { background: #dddddd; color: #000000; }
#tray { padding: 0 8px; }
EOF
if [ "${DESKTOP_NO_TRAY:-0}" != 1 ]; then
  waybar -c "$WAYBAR_CONFIG" -s "$WAYBAR_STYLE" >"$work/waybar.log" 2>&1 &
  export WAYBAR_PID=$!
  pids+=($!)
  wait_for 20 "waybar's tray" dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher \
    /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get \
    string:org.kde.StatusNotifierWatcher string:IsStatusNotifierHostRegistered
fi

for pid in "${pids[@]}"; do disown "$pid" 2>/dev/null; done
export DESKTOP_LOGS="$work"
timeout --kill-after=10 "$timeout_s" "$@"
status=$?
[ $status -eq 124 ] && say "timed out after ${timeout_s}s: $*"
if [ $status -ne 0 ] && [ -n "${DESKTOP_SHOW_LOGS:-}" ]; then tail -n 20 "$work"/*.log >&2; fi
exit $status
