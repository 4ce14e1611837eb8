#!/usr/bin/env python3
"""The framework's includes run one way.

A class is its header and its source together. No class may depend on itself through
the includes of others, and the rooms (the folders of framework/) may not depend on each
other in a circle either: a reader can then take any room together with the rooms below
it, and nothing above, to understand or to port it.
"""
import re
import sys
from pathlib import Path

FRAMEWORK = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[3] / "framework")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def units():
    """Each class of the framework by its path without suffix, with its files."""
    found = {}
    for path in FRAMEWORK.rglob("*"):
        if path.suffix in (".h", ".cpp"):
            found.setdefault(path.with_suffix(""), []).append(path)
    return found


def resolve(name, including, known):
    """The class an include names: beside the including file, or from framework/ or a room."""
    stem = Path(name).with_suffix("")
    for base in [including.parent, FRAMEWORK, *(p for p in FRAMEWORK.iterdir() if p.is_dir())]:
        candidate = (base / stem).resolve()
        if candidate in known:
            return candidate
    return None


def room(unit):
    """The room of a class: its folder under framework/. The platform's backends count as
    the platform: the interfaces there choose among them, and each implements one."""
    parts = unit.parent.relative_to(FRAMEWORK.resolve()).parts
    return parts[0] if parts else "(top)"


def graph():
    all_units = {u.resolve(): files for u, files in units().items()}
    edges = {u: set() for u in all_units}
    for unit, files in all_units.items():
        for path in files:
            for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
                target = resolve(name, path.resolve(), all_units)
                if target is not None and target != unit:
                    edges[unit].add(target)
    return edges


def find_cycle(edges):
    """One circle of the graph as a list of its nodes, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                cycle = visit(nxt)
                if cycle:
                    return cycle
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            cycle = visit(node)
            if cycle:
                return cycle
    return None


def main():
    edges = graph()
    failures = []
    cycle = find_cycle(edges)
    if cycle:
        failures.append("classes depend on each other: " + " -> ".join(str(u.relative_to(FRAMEWORK.resolve())) for u in cycle))
    rooms = {}
    for unit, targets in edges.items():
        for target in targets:
            if room(unit) != room(target):
                rooms.setdefault(room(unit), set()).add(room(target))
    cycle = find_cycle(rooms)
    if cycle:
        failures.append("rooms depend on each other: " + " -> ".join(cycle))
    for failure in failures:
        print("FAIL:", failure)
    print(f"{2 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
