# Shared by the virtual-desktop scripts: waiting for a part of the desktop to come up,
# and ending what a run left behind. Expects a function say().

wait_for() { # seconds, description, test command...
  local limit=$1 what=$2; shift 2
  local tries=$((limit * 20))
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    if [ $tries -le 0 ]; then say "gave up waiting for $what"; exit 125; fi
    sleep 0.05
  done
}

kill_runtime_users() { # runtime folder: ends every process whose environment names it
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}; pid=${pid%/environ}
    [ "$pid" = "$$" ] && continue
    if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$1"; then
      kill -9 "$pid" 2>/dev/null
    fi
  done
}

stop_started() { # ends the processes in pids, newest first: asked to end, then made to
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    for _ in $(seq 50); do kill -0 "${pids[i]}" 2>/dev/null || break; sleep 0.05; done
    kill -9 "${pids[i]}" 2>/dev/null
  done
  return 0
}

# The Debian package that brings each program or Python module the tests drive
# (scripts/setup.sh installs every one of them).
package_of() {
  case $1 in
    Xvfb) echo xvfb ;;
    xauth) echo xauth ;;
    openbox) echo openbox ;;
    trayer) echo trayer ;;
    xdotool) echo xdotool ;;
    xclip) echo xclip ;;
    xdpyinfo | xprop | xwininfo | xmessage) echo x11-utils ;;
    xset | xrandr | xmodmap) echo x11-xserver-utils ;;
    import | convert | compare) echo imagemagick ;;
    dbus-daemon) echo dbus-daemon ;;
    dbus-send | dbus-update-activation-environment) echo dbus-bin ;;
    /usr/libexec/at-spi-bus-launcher) echo at-spi2-core ;;
    python3) echo python3 ;;
    python3:pyatspi) echo python3-pyatspi ;;
    orca) echo orca ;;
    speech-dispatcher | */speech-dispatcher-modules/sd_generic) echo speech-dispatcher ;;
    /usr/bin/python3) echo python3 ;;
    python3:dbus_next) echo python3-dbus-next ;;
    sway | swaymsg) echo sway ;;
    Xwayland) echo xwayland ;;
    waybar) echo waybar ;;
    grim) echo grim ;;
    kwin_wayland) echo kwin-wayland ;;
    /usr/libexec/xdg-desktop-portal) echo xdg-desktop-portal ;;
    */libexec/xdg-desktop-portal-kde) echo xdg-desktop-portal-kde ;;
    systemsettings) echo systemsettings ;;
    xdg-open) echo xdg-utils ;;
    kde-open5) echo kde-cli-tools ;;
    plasmashell) echo plasma-workspace ;;
    kded5) echo kded5 ;;
    xfce4-panel) echo xfce4-panel ;;
    xfconf-query) echo xfconf ;;
    lxqt-panel) echo lxqt-panel ;;
    gnome-shell) echo gnome-shell ;;
    gsettings) echo libglib2.0-bin ;;
    lintian) echo lintian ;;
    appstreamcli) echo appstream ;;
    desktop-file-validate) echo desktop-file-utils ;;
    dpkg-shlibdeps | dpkg-deb) echo dpkg-dev ;;
    man) echo man-db ;;
    *) echo "?" ;;
  esac
}

have() { # program name, absolute path, or python3:MODULE
  case $1 in
    # a Python of its own (pyenv, a virtual environment) reaches Debian's modules too
    python3:*) python3 -c "import sys; sys.path.append('/usr/lib/python3/dist-packages'); import ${1#python3:}" \
      2>/dev/null ;;
    /*) [ -x "$1" ] ;;
    *) command -v "$1" >/dev/null ;;
  esac
}

# Ends the run with one line for each program missing among its arguments, naming the
# package, before anything is started: a missing program is a fault of the set-up, not
# a reason to skip a test.
need() {
  local p missing=0
  for p in "$@"; do
    have "$p" && continue
    say "MISSING: $p; install the Debian package $(package_of "$p") (scripts/setup.sh installs it)"
    missing=1
  done
  [ $missing -eq 0 ] || exit 1
}
