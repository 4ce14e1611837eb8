#!/usr/bin/env bash
# Runs one command inside a private session of a real desktop from Debian 12, headless,
# with a D-Bus session, runtime folder, config and home of its own:
#
#   with-real-desktop.sh KIND COMMAND [ARG...]
#
#   plasma-portal   kwin_wayland (virtual output, XWayland; kglobalaccel runs inside
#                   it) with the desktop portal and its KDE backend started on demand
#   plasma-wayland  the same, with plasmashell and its StatusNotifier tray
#   plasma-x11      plasmashell on Xvfb with openbox
#   xfce            xfce4-panel with a notification area on Xvfb with openbox
#   lxqt            lxqt-panel with its StatusNotifier plugin on Xvfb with openbox
#   gnome           gnome-shell (headless Wayland, XWayland) with the AppIndicator extension
#
# The command gets DISPLAY (XWayland or Xvfb), WAYLAND_DISPLAY where there is one,
# DESKTOP_KIND, DESKTOP_LOGS (a folder for logs and screenshots, kept when
# DESKTOP_KEEP_LOGS names a folder), and where there is a panel HOST_PID, its process,
# and HOST_COMMAND, the command that starts it again after a test stopped it. A program
# of the desktop that is not installed ends the run with status 1 and a line naming its
# package; a desktop whose compositor does not start here ends it with status 77 and says
# why; everything else is the command's status. Only processes started here are ended: those
# whose environment names the private runtime folder, and the ones recorded.
#
#   DESKTOP_TIMEOUT  seconds, default 300
set -u

kind=${1:?usage: with-real-desktop.sh KIND COMMAND [ARG...]}
shift
timeout_s=${DESKTOP_TIMEOUT:-300}
here=$(cd "$(dirname "$0")" && pwd)
say() { echo "with-real-desktop($kind): $*" >&2; }
# shellcheck source=desktop-lib.sh
. "$here/desktop-lib.sh"
skip() { say "SKIPPED: $*"; exit 77; }

portal_kde=$(compgen -G "/usr/lib/*/libexec/xdg-desktop-portal-kde" | head -n1)
case $kind in
  plasma-portal) need kwin_wayland Xwayland xdpyinfo xprop xwininfo xdotool dbus-send dbus-update-activation-environment \
    /usr/libexec/xdg-desktop-portal "${portal_kde:-/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde}" \
    systemsettings xdg-open kde-open5 python3 ;;
  plasma-wayland) need kwin_wayland Xwayland xdpyinfo xprop xwininfo dbus-send dbus-update-activation-environment \
    xdotool plasmashell kded5 python3 ;;
  plasma-x11) need Xvfb openbox xdpyinfo xprop xwininfo xdotool dbus-send plasmashell kded5 python3 ;;
  xfce) need Xvfb openbox xdpyinfo xprop xwininfo xdotool dbus-send xfce4-panel python3 ;;
  lxqt) need Xvfb openbox xdpyinfo xprop xwininfo xdotool dbus-send lxqt-panel python3 ;;
  gnome) need gnome-shell Xwayland xdpyinfo xprop xwininfo xdotool dbus-send dbus-update-activation-environment gsettings python3
    [ -d /usr/share/gnome-shell/extensions/ubuntu-appindicators@ubuntu.com ] || {
      say "MISSING: the AppIndicator extension; install the Debian package gnome-shell-extension-appindicator" \
        "(scripts/setup.sh --desktops installs it)"
      exit 1
    } ;;
  *) say "unknown desktop $kind"; exit 2 ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/traylets-$kind.XXXXXX")
chmod 700 "$work"
mkdir -m 700 "$work/run" "$work/config" "$work/home" "$work/logs"
pids=()
cleanup() {
  kill_runtime_users "$work/run"
  stop_started
  if [ -n "${DESKTOP_KEEP_LOGS:-}" ]; then mkdir -p "$DESKTOP_KEEP_LOGS" && cp -r "$work/logs/." "$DESKTOP_KEEP_LOGS/"; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

unset DISPLAY WAYLAND_DISPLAY SWAYSOCK SESSION_MANAGER XDG_CURRENT_DESKTOP XDG_SESSION_TYPE QT_QPA_PLATFORM \
  DESKTOP_SESSION KDE_FULL_SESSION KDE_SESSION_VERSION
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" HOME="$work/home"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" DESKTOP_KIND=$kind
export DESKTOP_LOGS="$work/logs"
logs=$work/logs

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>"$logs/dbus.log" &
pids+=($!)
wait_for 20 "D-Bus" test -s "$work/bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
bus_has() { dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q 'boolean true'; }
# Like wait_for, but a desktop part that never comes means the desktop cannot run here.
wait_or_skip() { # seconds, description, log, test command...
  local limit=$1 what=$2 log=$3; shift 3
  local tries=$((limit * 20))
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    if [ $tries -le 0 ]; then tail -n 15 "$log" >&2; skip "$what did not come up in ${limit}s (log above)"; fi
    sleep 0.05
  done
}
activation_env() {
  dbus-update-activation-environment DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR XDG_CONFIG_HOME HOME XDG_DATA_HOME \
    XDG_CACHE_HOME DISPLAY ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY} XDG_CURRENT_DESKTOP XDG_SESSION_TYPE \
    ${KDE_FULL_SESSION:+KDE_FULL_SESSION KDE_SESSION_VERSION}
}

start_kwin() {
  # XWayland puts its socket there; a container may not have the folder.
  [ -d /tmp/.X11-unix ] || { mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix; } 2>/dev/null
  # kwin_wayland carries a file capability a container may refuse: a plain copy runs.
  cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
  export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
  KWIN_COMPOSE=O2 KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 "$work/kwin_wayland" --virtual --xwayland \
    --socket "traylets-kwin-$$" --width 1280 --height 1024 >"$logs/kwin.log" 2>&1 &
  local kwin=$!
  pids+=($kwin)
  wait_or_skip 40 "kwin_wayland" "$logs/kwin.log" bus_has org.kde.KWin
  wait_or_skip 40 "XWayland" "$logs/kwin.log" sh -c "ps --ppid $kwin -o args= | grep -q '^/usr/bin/Xwayland :'"
  export WAYLAND_DISPLAY="traylets-kwin-$$"
  export DISPLAY=$(ps --ppid $kwin -o args= | sed -n 's/^\/usr\/bin\/Xwayland \(:[0-9]*\).*/\1/p' | head -n1)
  wait_or_skip 30 "the X display $DISPLAY" "$logs/kwin.log" xdpyinfo
  activation_env
}

start_x11() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$logs/xvfb.log" &
  pids+=($!)
  wait_or_skip 20 "Xvfb" "$logs/xvfb.log" test -s "$work/display"
  export DISPLAY=":$(head -n1 "$work/display")" XDG_SESSION_TYPE=x11
  wait_or_skip 20 "the X display" "$logs/xvfb.log" xdpyinfo
  openbox --sm-disable >"$logs/openbox.log" 2>&1 &
  pids+=($!)
  wait_for 20 "openbox" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}

# Plasma's tray needs kded5's StatusNotifierWatcher module, which a Plasma session loads
# at login.
plasma_watcher() {
  wait_for 60 "kded5" bus_has org.kde.kded5
  dbus-send --session --print-reply --dest=org.kde.kded5 /kded org.kde.kded5.loadModule string:statusnotifierwatcher >/dev/null
  wait_for 60 "plasmashell's tray" bus_has org.kde.StatusNotifierWatcher
}

case $kind in
  plasma-portal)
    start_kwin ;;
  plasma-wayland)
    start_kwin
    export HOST_COMMAND="env QT_QPA_PLATFORM=wayland plasmashell --no-respawn" ;;
  plasma-x11)
    start_x11
    export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
    activation_env
    export HOST_COMMAND="plasmashell --no-respawn" ;;
  xfce)
    start_x11
    export XDG_CURRENT_DESKTOP=XFCE
    mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
    cp "$here/desktops/xfce4-panel.xml" "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/"
    activation_env
    export HOST_COMMAND="xfce4-panel" ;;
  lxqt)
    start_x11
    export XDG_CURRENT_DESKTOP=LXQt
    mkdir -p "$XDG_CONFIG_HOME/lxqt"
    cp "$here/desktops/lxqt-panel.conf" "$XDG_CONFIG_HOME/lxqt/panel.conf"
    activation_env
    export HOST_COMMAND="lxqt-panel" ;;
  gnome)
    [ -d /tmp/.X11-unix ] || { mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix; } 2>/dev/null
    export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
    gsettings set org.gnome.shell disable-user-extensions false
    gsettings set org.gnome.shell enabled-extensions "['ubuntu-appindicators@ubuntu.com']"
    # The shell asks the system bus for its login manager where systemd's seats folder
    # exists; a headless run here has no system bus: it is pointed at the private bus.
    DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS gnome-shell --headless --wayland \
      --wayland-display "traylets-gnome-$$" --virtual-monitor 1280x1024 >"$logs/gnome-shell.log" 2>&1 &
    pids+=($!)
    wait_or_skip 60 "gnome-shell's tray (the AppIndicator extension)" "$logs/gnome-shell.log" \
      bus_has org.kde.StatusNotifierWatcher
    export WAYLAND_DISPLAY="traylets-gnome-$$"
    # XWayland starts when the first X11 program connects; its display is in the log.
    wait_or_skip 30 "XWayland's display" "$logs/gnome-shell.log" grep -q "Using public X11 display" "$logs/gnome-shell.log"
    export DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$logs/gnome-shell.log" | head -n1)
    # Its clients need the cookie mutter wrote into the runtime folder.
    wait_or_skip 10 "XWayland's cookie" "$logs/gnome-shell.log" sh -c "ls '$XDG_RUNTIME_DIR'/.mutter-Xwaylandauth.*"
    export XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -n1)
    wait_or_skip 30 "the X display $DISPLAY" "$logs/gnome-shell.log" xdpyinfo
    activation_env ;;
esac

if [ -n "${HOST_COMMAND:-}" ]; then
  $HOST_COMMAND >>"$logs/host.log" 2>&1 &
  pids+=($!)
  export HOST_PID=$!
  case $kind in
    plasma-*) plasma_watcher ;;
    *) wait_for 60 "the panel's tray" bus_has org.kde.StatusNotifierWatcher ;;
  esac
fi

for pid in "${pids[@]}"; do disown "$pid" 2>/dev/null; done
timeout --kill-after=10 "$timeout_s" "$@"
status=$?
[ $status -eq 124 ] && say "timed out after ${timeout_s}s: $*"
[ $status -ne 0 ] && [ $status -ne 77 ] && { say "the command failed ($status); the desktop's logs:"; tail -n 5 "$logs"/*.log >&2; }
exit $status
