#!/usr/bin/env python3
"""Where the resident memory of the tray programs goes, mapping by mapping, side by side
with the bare Qt floor (bench/floor.cpp). Not run by CTest.

    scripts/with-desktop.sh bench/rss_breakdown.py [--wait 2] [--min-kb 40] PROGRAM...

e.g. scripts/with-desktop.sh bench/rss_breakdown.py build-bench/floor build-bench/bin/Sumlet

Each program is started alone (as bench/measure.py starts it), and 2 seconds later,
the moment measure.py takes its RSS figure, /proc/PID/smaps is read and each mapping's
RSS is summed by what it maps: a library or program file, ICU's data, a font, the heap,
anonymous memory, shared memory with the X server. Rows whose figures differ by less
than --min-kb across the programs are left out. A file mapping's RSS counts every page
of it this process touched, shared with other processes or not, in whole runs of pages
that the kernel maps around each fault: calling into a library costs more than the
code that runs.
"""

import argparse
import collections
import os
import re
import subprocess
import sys
import time

MAPPING = re.compile(r"^[0-9a-f]+-[0-9a-f]+ ")


def kind(path):
    if not path:
        return "anonymous"
    if path == "[heap]":
        return "heap"
    if path.startswith("["):
        return path
    if "libicudata" in path:
        return "ICU data"
    if "/fonts/" in path or path.endswith((".ttf", ".otf", ".pfb")):
        return "font " + os.path.basename(path)
    if path.startswith(("/memfd:", "/dev/shm", "/SYSV")):
        return "shared " + path.split(" ")[0]
    return os.path.basename(path)


def breakdown(pid):
    rss = collections.Counter()
    current = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            if MAPPING.match(line):
                parts = line.split(None, 5)
                current = kind(parts[5].strip() if len(parts) > 5 else "")
            elif line.startswith("Rss:"):
                rss[current] += int(line.split()[1])
    return rss


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--wait", type=float, default=2.0, help="seconds after the start (default 2)")
    parser.add_argument("--min-kb", type=int, default=40, help="leave out rows that differ by less")
    args = parser.parse_args()

    figures = []
    for program in args.programs:
        proc = subprocess.Popen([program], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, env=dict(os.environ, NO_AT_BRIDGE="1"))
        time.sleep(args.wait)
        if proc.poll() is not None:
            sys.exit(f"{program} ended within {args.wait:g} s")
        figures.append(breakdown(proc.pid))
        proc.terminate()
        proc.wait(10)
        time.sleep(0.3)

    names = [os.path.basename(p) for p in args.programs]
    width = max(len(n) for n in names) + 2
    print(f"{'RSS kB':<32}" + "".join(f"{n:>{max(width, 9)}}" for n in names))
    print(f"{'all':<32}" + "".join(f"{sum(f.values()):>{max(width, 9)}}" for f in figures))
    rows = set().union(*figures)
    for row in sorted(rows, key=lambda r: -max(f.get(r, 0) for f in figures)):
        values = [f.get(row, 0) for f in figures]
        if max(values) - min(values) < args.min_kb:
            continue
        print(f"{row[:32]:<32}" + "".join(f"{v:>{max(width, 9)}}" for v in values))
    return 0


if __name__ == "__main__":
    sys.exit(main())
