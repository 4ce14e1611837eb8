"""What a screen reader is told by a program on the private virtual desktop: its
accessibility tree and the events it sends over the accessibility bus (AT-SPI), read
with pyatspi as screen readers read them.

Start the program with ENV in its environment (Qt then talks to the bus), find it with
application(), walk it with find()/find_all(), and record its events with EventLog:

    with accessibility.EventLog("Glyphlet") as log:
        ...press keys...
        log.wait_for(lambda e: e.focused and e.name == "A - character 065 (41h)")
    print(log.spoken())

The events are read by a helper process of this same file (a GLib main loop of its own),
so the test itself needs none."""

import json
import os
import subprocess
import sys
import threading
import time
import warnings

# pyatspi still calls libatspi's older names; its warnings say nothing about the program.
warnings.filterwarnings("ignore", message=".*is deprecated", category=DeprecationWarning)

try:
    import pyatspi
except ImportError:  # a Python of its own (pyenv, a virtual environment): Debian's package
    sys.path.append("/usr/lib/python3/dist-packages")
    import pyatspi

# Qt's bridge to the accessibility bus, on without a screen reader having asked for it.
ENV = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"}

# The events a screen reader speaks from: the focus moving, a name changing, something
# coming into view (a notification is spoken then), text changing.
EVENTS = ("object:state-changed:focused", "object:property-change:accessible-name",
          "object:state-changed:showing", "object:text-changed")


def role(acc):
    return acc.getRoleName()


def states(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def is_table(acc):
    """Whether the object answers as a table (the drawn grids do so in the role of a panel)."""
    return "Table" in pyatspi.listInterfaces(acc)


def application(name, timeout=20):
    """The running program of that name on the accessibility bus."""
    deadline = time.monotonic() + timeout
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            try:
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == name:
                    return app
            except Exception:
                pass  # a program that went away while the list was read
        if time.monotonic() > deadline:
            raise AssertionError(f"{name} never appeared on the accessibility bus")
        time.sleep(0.2)


def find_all(root, predicate, skip_cells=False):
    """Every object below root (itself included) that the predicate accepts, in tree order;
    with skip_cells, the cells of tables are passed over (a grid has hundreds)."""
    found = []
    stack = [root]
    while stack:
        acc = stack.pop()
        if acc is None:
            continue
        try:
            if predicate(acc):
                found.append(acc)
            first = 0
            if skip_cells and is_table(acc):
                # Past the cells, a table may hold controls of its own (a scroll bar).
                table = acc.queryTable()
                first = table.nRows * table.nColumns
            stack.extend(reversed([acc.getChildAtIndex(i) for i in range(first, acc.childCount)]))
        except Exception:
            continue
    return found


def find(root, role_name=None, name=None, timeout=10):
    """The first object below root with that role and name, waited for."""
    def matches(acc):
        return (role_name is None or role(acc) == role_name) and (name is None or acc.name == name)
    deadline = time.monotonic() + timeout
    while True:
        found = find_all(root, matches, skip_cells=role_name != "table cell")
        if found:
            return found[0]
        if time.monotonic() > deadline:
            raise AssertionError(f"no {role_name or 'object'} named {name!r} in {root.name}")
        time.sleep(0.2)


def focused(root):
    """The object that has the keyboard focus, as a screen reader asks for it: the focused
    control, or within a table the focused cell."""
    hits = find_all(root, lambda a: "focused" in states(a) and role(a) != "frame", skip_cells=True)
    for acc in hits:
        if is_table(acc):
            table = acc.queryTable()
            for r in range(table.nRows):
                for c in range(table.nColumns):
                    cell = table.getAccessibleAt(r, c)
                    if cell is not None and "focused" in states(cell):
                        return cell
    return hits[-1] if hits else None


class Event:
    def __init__(self, data):
        self.type = data["type"]
        self.role = data["role"]
        self.name = data["name"]
        self.detail1 = data["detail1"]
        self.text = data["text"]

    @property
    def focused(self):
        """The focus came to this object: a screen reader speaks it."""
        return self.type == "object:state-changed:focused" and self.detail1 == 1

    @property
    def announced(self):
        """A notification came into view: a screen reader speaks its name."""
        return self.type == "object:state-changed:showing" and self.detail1 == 1 and self.role == "notification"

    def __repr__(self):
        return f"<{self.type} {self.role} {self.name!r} {self.detail1} {self.text!r}>"


class EventLog:
    """Records the events of one program, from entering the block to leaving it."""

    def __init__(self, app_name):
        self.app_name = app_name
        self.events = []
        self._lock = threading.Lock()

    def __enter__(self):
        self._proc = subprocess.Popen([sys.executable, __file__, "listen", self.app_name],
                                      stdout=subprocess.PIPE, text=True)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._ready = threading.Event()
        self._reader.start()
        if not self._ready.wait(20):
            raise AssertionError("the event listener did not start")
        time.sleep(0.5)  # the program learns of the new listener over the bus
        return self

    def __exit__(self, *exc):
        self._proc.terminate()
        self._proc.wait(10)
        self._proc.stdout.close()

    def _read(self):
        for line in self._proc.stdout:
            if line.strip() == "ready":
                self._ready.set()
                continue
            with self._lock:
                self.events.append(Event(json.loads(line)))

    def mark(self):
        """A place in the record: wait_for(since=mark) looks only at what comes after it."""
        with self._lock:
            return len(self.events)

    def wait_for(self, predicate, timeout=10, what="an event", since=0):
        """The first recorded event (after the mark since) the predicate accepts, waited for."""
        deadline = time.monotonic() + timeout
        while True:
            with self._lock:
                for event in self.events[since:]:
                    if predicate(event):
                        return event
            if time.monotonic() > deadline:
                with self._lock:
                    raise AssertionError(f"timed out waiting for {what}; events: {self.events[-30:]}")
            time.sleep(0.05)

    def spoken(self):
        """What a screen reader speaks from these events, in order: each object the focus
        comes to and each notification that comes into view, by name."""
        with self._lock:
            return [e.name for e in self.events if e.focused or e.announced]


def _listen(app_name):
    """The helper process: prints each event of the program as a line of JSON."""
    def on_event(event):
        try:
            if event.host_application is None or event.host_application.name != app_name:
                return
            source = event.source
            data = {"type": event.type, "role": source.getRoleName() if source else "",
                    "name": source.name if source else "", "detail1": event.detail1,
                    "text": event.any_data if isinstance(event.any_data, str) else ""}
        except Exception:
            return
        print(json.dumps(data), flush=True)

    for kind in EVENTS:
        pyatspi.Registry.registerEventListener(on_event, kind)
    print("ready", flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__" and len(sys.argv) == 3 and sys.argv[1] == "listen":
    _listen(sys.argv[2])
