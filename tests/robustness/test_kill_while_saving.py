"""Sumlet killed outright at random moments while sums are being entered: every start
after a kill finds a settings file that holds a list of sums exactly as it stood after
some earlier Enter, never a torn, emptied or older list."""

import os
import random
import re
import subprocess
import time
import unittest

import tools
from tools import desktop

KILLS = 24
SUMS_PER_ROUND = 80
TYPED_KEYS = [*"0123456789", "plus", "Return", "Shift_L", "Shift_R"]


def stored_sums(test):
    """The stored list as the numbers k of its sums "k+1", oldest first, after checking
    that the file is whole: items 1..N with no gaps, N even, each sum followed by its
    own answer. Also checks the file's lines are all well formed."""
    path = desktop.settings_path("Sumlet")
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        raw = f.read()
    text = raw.decode("utf-8")  # a torn multi-byte write would fail here
    test.assertTrue(text == "" or text.endswith("\n"), f"file cut short: {text[-80:]!r}")
    for line in text.splitlines():
        test.assertRegex(line, r"^(\[[^\]]+\]|[^=\s][^=]*=.*|)$", f"malformed line in\n{text}")
    items = desktop.settings("Sumlet").get("Sum List", {})
    numbers = sorted(int(re.fullmatch(r"Item (\d+)", key).group(1)) for key in items)
    test.assertEqual(numbers, list(range(1, len(numbers) + 1)), f"items not contiguous:\n{text}")
    test.assertEqual(len(numbers) % 2, 0, f"a sum without its answer:\n{text}")
    test.assertLessEqual(len(numbers), 30)
    ks = []
    for i in range(1, len(numbers) + 1, 2):
        sum_text, answer = items[f"Item {i}"], items[f"Item {i + 1}"]
        m = re.fullmatch(r"(\d+)\+1", sum_text)
        test.assertTrue(m, f"torn sum {sum_text!r}:\n{text}")
        test.assertEqual(answer, str(int(m.group(1)) + 1), f"answer does not match its sum:\n{text}")
        ks.append(int(m.group(1)))
    test.assertEqual(ks, sorted(set(ks)), f"sums out of order:\n{text}")
    return ks


def possible_lists(before, first, count):
    """Each list the store may hold once a run that found `before` stored has entered
    the sums first, first+1, ... (up to count of them): it keeps the newest 15 sums."""
    return [(before + list(range(first, end)))[-15:] for end in range(first, first + count + 1)]


class KillWhileSavingTest(desktop.DesktopTestCase):
    def test_random_kills_leave_a_whole_list(self):
        seed = int(os.environ.get("TRAYLETS_SEED", time.time_ns() % 100000))
        print(f"seed {seed}", flush=True)
        rng = random.Random(seed)
        ks = stored_sums(self)
        self.assertEqual(ks, [])
        next_k = 1
        runs_that_stored = 0
        kills_in_a_save = 0

        for round_number in range(KILLS):
            proc = self.start(tools.program("Sumlet"))
            icon = desktop.tray_icon("Sumlet", timeout=15)
            tools.open_panel("Sumlet", icon)
            # One xdotool run presses the keys of every sum and its Enter in turn.
            keys = []
            for k in range(next_k, next_k + SUMS_PER_ROUND):
                keys += [*str(k), "plus", "1", "Return"]
            typer = subprocess.Popen(["xdotool", "key", "--delay", "4", *keys])
            # Kill in the middle of the typing, at a moment of chance once the saves have
            # begun: on a busy machine the first Enter can come late, and a kill before it
            # tests nothing.
            first_save = os.path.getmtime(desktop.settings_path("Sumlet")) if ks else None
            desktop.wait_until(lambda: os.path.exists(desktop.settings_path("Sumlet")) and
                               os.path.getmtime(desktop.settings_path("Sumlet")) != first_save,
                               timeout=20, interval=0.01, what="this run's first save")
            time.sleep(rng.uniform(0.0, 1.4))
            proc.kill()
            proc.wait(5)
            typer.kill()
            typer.wait(5)
            # The typing may have been cut off between a key's press and its release:
            # release them all, or the next run would start with a key held down.
            desktop.xdotool("keyup", *TYPED_KEYS)
            desktop.wait_until(lambda: "Sumlet" not in [n for n, *_ in desktop.tray_icons()],
                               what="the killed icon to leave the tray")

            # A save holds the settings file's lock file from reading to replacing.
            kills_in_a_save += os.path.exists(desktop.settings_path("Sumlet") + ".lock")

            # The list as it stood after one of this run's Enters (or as it was found).
            after = stored_sums(self)
            self.assertIn(after, possible_lists(ks, next_k, SUMS_PER_ROUND),
                          f"round {round_number}: found {after} after {ks} and sums from {next_k}")
            runs_that_stored += after != ks
            ks = after
            next_k += SUMS_PER_ROUND

        # The kills really fell among saves: most runs stored sums before they died.
        self.assertGreater(runs_that_stored, KILLS // 2)
        print(f"{kills_in_a_save} of {KILLS} kills fell inside a save", flush=True)


if __name__ == "__main__":
    unittest.main()
