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
