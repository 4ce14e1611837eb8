#!/usr/bin/env python3
"""Start-up, memory, idle cost and panel latency of Sumlet, Glyphlet and Datelet, side
by side with a bare Qt tray program (bench/floor.cpp) and, where installed, the GTK
utilities gsimplecal, galculator and gucharmap as a yardstick. Not run by CTest.

    bench/measure.py [--bin DIR] [--bench-build DIR] [--runs 7] [--idle 30] [--clicks 5]
                     [--only NAME,...] [--no-peers] [--install-peers] [--no-bus] [--json FILE]

  --bin DIR          where Sumlet, Glyphlet and Datelet are (e.g. build/bin). Without it
                     the programs are built in Release into the bench build's bin/.
  --bench-build DIR  the build folder of the bench/ CMake project (default build-bench);
                     floor and mapwatch (and the programs, without --bin) are built there
                     with -j2.
  --install-peers    apt-get install the GTK peers first (needs root); otherwise they are
                     measured only where already installed.

Everything runs in one private virtual desktop (scripts/with-desktop.sh: Xvfb 1280x1024,
openbox, trayer, its own D-Bus session), one program at a time, so figures are comparable
across programs and across runs on the same machine. Machine load is printed before and
after: other work on the machine (compiling) makes every figure worse, the floor's too.

What is measured, per program:
  start      time from just before the process is spawned until its first window is
             mapped (our tools: the splash; floor: its panel; peers: their main window);
             median of --runs runs, after one unmeasured warm-up round (page cache). The
             programs take turns (floor, Sumlet, ..., floor, Sumlet, ...), so a change in
             the machine's load falls on all of them alike.
  docked     until the tray icon is mapped inside the tray host (ours and the floor).
  CPU 2s     CPU time the process used in its first 2 seconds (all its threads): the
             work of starting, less sensitive to other load on the machine than "start".
  RSS / PSS  from /proc/PID/smaps_rollup 2 seconds after the spawn; median over the runs.
  idle       one more start; the splash is let go, the panel is opened --clicks times by
             a left click on the tray icon and closed with Escape, the pointer is parked on
             the empty desktop, then after 2 s of settling CPU time and context switches
             (voluntary + nonvoluntary, summed over every thread in /proc/PID/task/*) are
             taken over --idle seconds. CPU time comes from each thread's schedstat (ns).
             Our tools run with their default settings (auto-hide on). Peers idle with
             their window shown (they have no tray icon to go back to).
  click      time from the XTEST button press on the tray icon until the panel is mapped;
             median over --clicks clicks.

Timing precision: windows are watched by bench/mapwatch.cpp, which selects structure
events on every new top-level window and stamps each MapNotify with CLOCK_MONOTONIC as it
comes off the X connection (the clock Python's time.monotonic_ns() reads). On a quiet
machine a stamp trails the X server's map by well under a millisecond; spawning through
Python's subprocess adds about a millisecond to every start-up, the floor's included.
Clicks go through XTEST from the same watcher, stamped just before the press is sent.

The table gives each figure and, in brackets, its ratio to the Qt floor. Goals: start-up
at most 1.2 x the floor; RSS at most the floor + 5 MB; while idle with the panel closed,
no more CPU and no more wake-ups than the floor (here at most one wake-up of the main
thread in 30 s, which every Qt program on this desktop shows, the floor included). The
lines after the table say which goals each of our tools meets, and name the threads that
woke while idle. Start-up figures move by 10-20 % with other load on the machine: run it
when the machine is quiet, and look at "CPU 2s" beside "start".
"""

import argparse
import glob
import json
import os
import queue
import shutil
import statistics
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PEERS = ["gsimplecal", "galculator", "gucharmap"]
OURS = ["Sumlet", "Glyphlet", "Datelet"]


def log(*args):
    print(*args, file=sys.stderr, flush=True)


# ---------------------------------------------------------------------------------------
# Outside the virtual desktop: install, build, then run this script again inside it.

def install_peers():
    if os.geteuid() != 0:
        log("--install-peers needs root; measuring only the peers already installed")
        return
    cmd = ["apt-get", "install", "-y", "--no-install-recommends"] + PEERS
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    if subprocess.run(cmd, env=env).returncode != 0:
        subprocess.run(["apt-get", "update"], env=env)
        subprocess.run(cmd, env=env)


def build(bench_build, with_tools):
    targets = ["floor", "mapwatch"] + (OURS if with_tools else [])
    subprocess.run(["cmake", "-S", os.path.join(ROOT, "bench"), "-B", bench_build, "-DCMAKE_BUILD_TYPE=Release"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", bench_build, "-j2", "--target"] + targets, check=True)


def outer(args):
    if args.install_peers:
        install_peers()
    bench_build = os.path.abspath(args.bench_build)
    build(bench_build, with_tools=args.bin is None)
    bin_dir = os.path.abspath(args.bin) if args.bin else os.path.join(bench_build, "bin")
    for tool in OURS:
        if not os.access(os.path.join(bin_dir, tool), os.X_OK):
            sys.exit(f"no {tool} in {bin_dir}")
    inner = [sys.executable, os.path.abspath(__file__), "--inside", "--bin", bin_dir, "--bench-build", bench_build,
             "--runs", str(args.runs), "--idle", str(args.idle), "--clicks", str(args.clicks)]
    if args.only:
        inner += ["--only", args.only]
    if args.no_peers:
        inner.append("--no-peers")
    if args.json:
        inner += ["--json", os.path.abspath(args.json)]
    env = dict(os.environ, DESKTOP_TIMEOUT="3600")
    if args.no_bus:
        # The desktop's own bus stays up for its parts; the measured programs never see it.
        inner = ["env", "-u", "DBUS_SESSION_BUS_ADDRESS"] + inner
    return subprocess.run([os.path.join(ROOT, "scripts", "with-desktop.sh")] + inner, env=env).returncode


# ---------------------------------------------------------------------------------------
# Inside the virtual desktop.

class Event:
    def __init__(self, line):
        parts = line.split()
        self.ns = int(parts[0])
        self.kind = parts[1]
        self.args = parts[2:]
        self.window = parts[2] if len(parts) > 2 and parts[2].startswith("0x") else None
        self.fields = dict(p.split("=", 1) for p in parts[2:] if "=" in p)
        self.pid = int(self.fields.get("pid", 0))

    def is_client_map(self, pid):
        """A window of that process mapped on the desktop (not a frame, not the tray icon)."""
        return (self.kind == "map" and self.pid == pid and self.fields.get("frame") == "0"
                and self.fields.get("in") != "trayer")

    def is_docked(self, pid):
        return self.kind == "map" and self.pid == pid and self.fields.get("in") == "trayer"


class Watcher:
    """bench/mapwatch: window maps and unmaps with time stamps, clicks and keys."""

    def __init__(self, path):
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.events = []
        self.lock = threading.Condition()
        first = self.proc.stdout.readline()
        if not first.startswith("ready"):
            sys.exit("mapwatch did not start")
        if "no XTEST" in first:
            sys.exit("mapwatch: " + first.strip())
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            if line.startswith("error"):
                log("mapwatch:", line.strip())
                continue
            try:
                event = Event(line)
            except (ValueError, IndexError):
                continue
            with self.lock:
                self.events.append(event)
                self.lock.notify_all()

    def wait(self, predicate, since_ns, timeout):
        """The first event at or after since_ns for which predicate holds, or None."""
        deadline = time.monotonic() + timeout
        with self.lock:
            while True:
                for event in self.events:
                    if event.ns >= since_ns and predicate(event):
                        return event
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.lock.wait(left)

    def events_since(self, since_ns, predicate):
        with self.lock:
            return [e for e in self.events if e.ns >= since_ns and predicate(e)]

    def command(self, text, kind):
        sent = time.monotonic_ns()
        self.proc.stdin.write(text + "\n")
        self.proc.stdin.flush()
        event = self.wait(lambda e: e.kind == kind, sent, 10)
        if event is None:
            sys.exit(f"mapwatch did not answer {text!r}")
        return event

    def click(self, x, y):
        return self.command(f"click {x} {y}", "clicked").ns

    def move(self, x, y):
        self.command(f"move {x} {y}", "moved")

    def key(self, name):
        return self.command(f"key {name}", "key").ns

    def where(self, window):
        event = self.command(f"where {window}", "where")
        if len(event.args) < 2 or event.args[1] == "gone":
            return None
        return tuple(int(v) for v in event.args[1].split(","))

    def close(self):
        try:
            self.proc.stdin.write("quit\n")
            self.proc.stdin.flush()
            self.proc.wait(5)
        except (OSError, subprocess.TimeoutExpired):
            self.proc.kill()


class Program:
    def __init__(self, name, argv, kind):
        self.name = name
        self.argv = argv
        self.kind = kind  # "floor", "ours" or "peer"

    @property
    def has_tray(self):
        return self.kind != "peer"


def spawn(program):
    t0 = time.monotonic_ns()
    proc = subprocess.Popen(program.argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            stdin=subprocess.DEVNULL, env=dict(os.environ, NO_AT_BRIDGE="1"))
    return t0, proc


def stop(proc):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(5)


def memory_kb(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if parts and parts[0] in ("Rss:", "Pss:"):
                values[parts[0][:-1]] = int(parts[1])
    return values.get("Rss", 0), values.get("Pss", 0)


def read_first(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return None


def snapshot(pid):
    """Per thread: (name, cpu ns, context switches); and the process's user+system ticks."""
    threads = {}
    for task in glob.glob(f"/proc/{pid}/task/*"):
        tid = os.path.basename(task)
        name = (read_first(f"{task}/comm") or "?").strip()
        sched = read_first(f"{task}/schedstat")
        status = read_first(f"{task}/status")
        if sched is None or status is None:
            continue
        switches = 0
        for line in status.splitlines():
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                switches += int(line.split()[1])
        threads[tid] = (name, int(sched.split()[0]), switches)
    stat = read_first(f"/proc/{pid}/stat") or ""
    fields = stat[stat.rfind(")") + 2:].split()
    ticks = int(fields[11]) + int(fields[12]) if len(fields) > 12 else 0
    return threads, ticks


def idle_cost(pid, seconds):
    before, ticks0 = snapshot(pid)
    time.sleep(seconds)
    after, ticks1 = snapshot(pid)
    cpu_ns = 0
    switches = 0
    busy = {}
    for tid, (name, ns, sw) in after.items():
        ns0, sw0 = (before[tid][1], before[tid][2]) if tid in before else (0, 0)
        cpu_ns += ns - ns0
        switches += sw - sw0
        if sw - sw0:
            busy[f"{name}({tid})"] = sw - sw0
    gone = [before[tid][0] for tid in before if tid not in after]
    tick_ms = (ticks1 - ticks0) * 1000 / os.sysconf("SC_CLK_TCK")
    return {"cpu_ms": max(cpu_ns / 1e6, tick_ms), "switches": switches, "threads": busy, "threads_gone": gone}


def measure_start(watcher, program):
    """One start: (ms to the first window, ms to the docked icon, CPU ms, RSS kB, PSS kB)."""
    t0, proc = spawn(program)
    shown = watcher.wait(lambda e: e.is_client_map(proc.pid), t0, 30)
    docked = watcher.wait(lambda e: e.is_docked(proc.pid), t0, 30) if program.has_tray else None
    time.sleep(max(0.0, t0 / 1e9 + 2.0 - time.monotonic()))
    alive = proc.poll() is None
    memory = memory_kb(proc.pid) if alive else (None, None)
    threads, ticks = snapshot(proc.pid) if alive else ({}, 0)
    stop(proc)
    if shown is None:
        log(f"{program.name}: no window within 30 s")
    cpu = max(sum(t[1] for t in threads.values()) / 1e6, ticks * 1000 / os.sysconf("SC_CLK_TCK")) if alive else None
    return ((shown.ns - t0) / 1e6 if shown else None, (docked.ns - t0) / 1e6 if docked else None, cpu,
            memory[0], memory[1])


def measure_starts(watcher, programs, runs):
    """Starts every program runs times, taking turns, so that a change in the machine's
    load over the minutes this takes falls on all of them alike. The first round is a
    warm-up and is not counted."""
    samples = {p.name: [] for p in programs}
    for run in range(runs + 1):
        log(f"start-up round {run}/{runs}" + (" (warm-up)" if run == 0 else ""))
        for program in programs:
            sample = measure_start(watcher, program)
            if run:
                samples[program.name].append(sample)
            time.sleep(0.3)
    results = {}
    for name, rows in samples.items():
        column = lambda i, scale=1.0: [row[i] * scale for row in rows if row[i] is not None]
        med = lambda values: statistics.median(values) if values else None
        results[name] = {"start_ms": med(column(0)), "docked_ms": med(column(1)), "start_cpu_ms": med(column(2)),
                         "rss_mb": med(column(3, 1 / 1024)), "pss_mb": med(column(4, 1 / 1024)),
                         "start_runs_ms": [round(v, 1) for v in column(0)]}
    return results


def measure_session(watcher, program, clicks, idle_seconds):
    result = {"click_ms": None, "click_runs_ms": []}
    t0, proc = spawn(program)
    try:
        first = watcher.wait(lambda e: e.is_client_map(proc.pid), t0, 30)
        if program.has_tray:
            icon = watcher.wait(lambda e: e.is_docked(proc.pid), t0, 30)
            if icon is None:
                log(f"{program.name}: no tray icon")
                return result
            # Let the splash (or the floor's start-up panel) go by itself.
            if first is not None:
                watcher.wait(lambda e: e.kind == "unmap" and e.window == first.window, t0, 10)
            time.sleep(0.5)
            times = []
            for _ in range(clicks):
                where = watcher.where(icon.window)
                if where is None:
                    log(f"{program.name}: tray icon gone")
                    break
                x, y, w, h = where
                pressed = watcher.click(x + w // 2, y + h // 2)
                panel = watcher.wait(lambda e: e.is_client_map(proc.pid), pressed, 5)
                if panel is None:
                    log(f"{program.name}: no panel after a click on the tray icon")
                    break
                times.append((panel.ns - pressed) / 1e6)
                time.sleep(0.3)
                sent = watcher.key("Escape")
                if watcher.wait(lambda e: e.kind == "unmap" and e.window == panel.window, sent, 3) is None:
                    log(f"{program.name}: the panel did not close on Escape")
                    break
                time.sleep(0.3)
            result["click_runs_ms"] = [round(v, 1) for v in times]
            result["click_ms"] = statistics.median(times) if times else None
        else:
            time.sleep(3)
        # Park the pointer on the empty desktop: no hover, no tool tip.
        watcher.move(640, 200)
        time.sleep(2)
        mark = time.monotonic_ns()
        if proc.poll() is not None:
            log(f"{program.name}: ended by itself")
            return result
        result.update(idle_cost(proc.pid, idle_seconds))
        result["idle_maps"] = len(watcher.events_since(mark, lambda e: e.pid == proc.pid and e.kind in ("map", "unmap")))
    finally:
        stop(proc)
    return result


def fmt(value, floor, unit_digits=0, delta=False):
    if value is None:
        return "-"
    text = f"{value:.{unit_digits}f}"
    if floor:
        text += f" ({value / floor:.2f}x)"
        if delta:
            text += f" {value - floor:+.1f}"
    return text


def table(results, idle_seconds):
    floor = results.get("floor", {})
    columns = [
        ("program", lambda r, n: n),
        ("start ms", lambda r, n: fmt(r.get("start_ms"), floor.get("start_ms"), 1)),
        ("docked ms", lambda r, n: fmt(r.get("docked_ms"), floor.get("docked_ms"), 1)),
        ("CPU 2s ms", lambda r, n: fmt(r.get("start_cpu_ms"), floor.get("start_cpu_ms"), 1)),
        ("RSS MB (vs floor)", lambda r, n: fmt(r.get("rss_mb"), floor.get("rss_mb"), 1, delta=True)),
        ("PSS MB", lambda r, n: fmt(r.get("pss_mb"), floor.get("pss_mb"), 1)),
        (f"idle CPU ms/{idle_seconds:g}s", lambda r, n: fmt(r.get("cpu_ms"), floor.get("cpu_ms"), 2)),
        ("idle wake-ups", lambda r, n: fmt(r.get("switches"), floor.get("switches"))),
        ("click->panel ms", lambda r, n: fmt(r.get("click_ms"), floor.get("click_ms"), 1)),
    ]
    rows = [[title for title, _ in columns]]
    for name, r in results.items():
        rows.append([get(r, name) for _, get in columns])
    widths = [max(len(row[i]) for row in rows) for i in range(len(columns))]
    lines = []
    for i, row in enumerate(rows):
        lines.append("  ".join(cell.ljust(widths[j]) if j == 0 else cell.rjust(widths[j]) for j, cell in enumerate(row)))
        if i == 0:
            lines.append("  ".join("-" * w for w in widths))
    return "\n".join(lines)


def verdicts(results):
    floor = results.get("floor")
    if not floor:
        return []
    lines = []
    for name in OURS:
        r = results.get(name)
        if not r:
            continue
        checks = []
        if r.get("start_ms") and floor.get("start_ms"):
            checks.append(("start-up <= 1.2x floor", r["start_ms"] <= 1.2 * floor["start_ms"]))
        if r.get("rss_mb") and floor.get("rss_mb"):
            checks.append(("RSS <= floor + 5 MB", r["rss_mb"] <= floor["rss_mb"] + 5))
        if r.get("switches") is not None and floor.get("switches") is not None:
            checks.append(("idle wake-ups <= floor", r["switches"] <= floor["switches"]))
            # schedstat counts in nanoseconds; allow the floor's figure plus 1 ms of noise.
            checks.append(("idle CPU <= floor", r["cpu_ms"] <= floor["cpu_ms"] + 1.0))
        missed = [what for what, ok in checks if not ok]
        lines.append(f"{name}: " + ("all goals met" if not missed else "MISSED: " + "; ".join(missed)))
        if r.get("threads"):
            lines.append(f"  threads awake while idle: {r['threads']}")
    return lines


def inner(args):
    only = set(args.only.split(",")) if args.only else None
    programs = [Program("floor", [os.path.join(args.bench_build, "floor")], "floor")]
    programs += [Program(t, [os.path.join(args.bin, t)], "ours") for t in OURS]
    if not args.no_peers:
        for peer in PEERS:
            path = shutil.which(peer)
            if path:
                programs.append(Program(peer, [path], "peer"))
            else:
                log(f"{peer} is not installed: skipped (--install-peers installs it)")
    if only:
        programs = [p for p in programs if p.name in only or p.name == "floor"]

    load_before = os.getloadavg()
    watcher = Watcher(os.path.join(args.bench_build, "mapwatch"))
    try:
        results = measure_starts(watcher, programs, args.runs)
        for program in programs:
            log(f"idle and tray clicks: {program.name}")
            results[program.name].update(
                measure_session(watcher, program, args.clicks if program.has_tray else 0, args.idle))
    finally:
        watcher.close()
    load_after = os.getloadavg()

    print(f"{len(os.sched_getaffinity(0))} CPUs; load average before {load_before[0]:.2f} {load_before[1]:.2f}, "
          f"after {load_after[0]:.2f} {load_after[1]:.2f}; {args.runs} starts per program (median), "
          f"{args.clicks} clicks, {args.idle:g} s idle")
    print(table(results, args.idle))
    print()
    for line in verdicts(results):
        print(line)
    print()
    for name, r in results.items():
        extra = {k: r[k] for k in ("start_runs_ms", "click_runs_ms", "idle_maps", "threads_gone") if r.get(k)}
        if extra:
            print(f"{name}: {extra}")
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"load_before": load_before, "load_after": load_after, "results": results}, f, indent=1)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", help="folder with Sumlet, Glyphlet, Datelet (default: build them)")
    parser.add_argument("--bench-build", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--idle", type=float, default=30)
    parser.add_argument("--clicks", type=int, default=5)
    parser.add_argument("--only", help="comma-separated program names (the floor always runs)")
    parser.add_argument("--no-peers", action="store_true")
    parser.add_argument("--install-peers", action="store_true")
    parser.add_argument("--json", help="also write the figures to this file")
    parser.add_argument("--no-bus", action="store_true",
                        help="run the programs without a session bus (by default the desktop has its own, "
                             "as a desktop session started through dbus-run-session has)")
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.inside:
        return inner(args)
    return outer(args)


if __name__ == "__main__":
    sys.exit(main())
