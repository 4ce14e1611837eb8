"""Each tool starts, works and stays quiet whatever state its settings are in: a config
folder it cannot write, a settings file of random bytes, a settings file that is a
folder, a config folder path that runs through a plain file."""

import os
import random
import shutil
import subprocess
import time
import unittest

import tools
from tools import desktop


def make_read_only(folder):
    """Makes the folder refuse every change, in a way root respects too (the tests run
    as root, which ignores permission bits). The immutable attribute stops even root
    from adding, removing or renaming entries; where the file system or the missing
    capability forbids setting it, a read-only bind mount in a private mount namespace
    does the same for the tool alone. Returns (command prefix, undo)."""
    if subprocess.run(["chattr", "+i", folder], capture_output=True).returncode == 0:
        probe = os.path.join(folder, "probe")
        try:
            open(probe, "w").close()
        except OSError:
            return [], lambda: subprocess.run(["chattr", "-i", folder], check=True)
        os.remove(probe)
        subprocess.run(["chattr", "-i", folder], check=True)
    prefix = ["unshare", "--map-root-user", "--mount", "sh", "-c",
              'mount --bind -o ro "$0" "$0" && exec "$@"', folder]
    if subprocess.run(prefix + ["sh", "-c", 'touch "$0/probe"', folder], capture_output=True).returncode == 0:
        raise unittest.SkipTest("no way to make a folder read-only for root here")
    return prefix, lambda: None


class HostileConfigTest(desktop.DesktopTestCase):
    def setUp(self):
        super().setUp()
        self.undo = []
        self.addCleanup(lambda: [undo() for undo in reversed(self.undo)])
        self.rng = random.Random(9)

    def config_folder(self, name):
        folder = os.path.join(os.environ["XDG_CONFIG_HOME"], name)
        os.makedirs(folder)
        self.undo.append(lambda: shutil.rmtree(folder, ignore_errors=True))
        return folder

    # Each prepares a config folder for the tool and gives (XDG_CONFIG_HOME, command
    # prefix, a check to run once the tool has worked).
    def read_only_folder(self, title):
        folder = self.config_folder(f"read-only-{title}")
        path = os.path.join(folder, f"{title}.conf")
        with open(path, "w") as f:
            f.write("[Sum List]\nItem 1=1+1\nItem 2=2\n\n[General]\nFirst Day Of Week=3\n")
        with open(path, "rb") as f:
            before = f.read()
        prefix, undo = make_read_only(folder)
        self.undo.append(undo)

        def unchanged():
            with open(path, "rb") as f:
                self.assertEqual(f.read(), before)
            self.assertEqual(os.listdir(folder), [f"{title}.conf"])
        return folder, prefix, unchanged

    def random_bytes(self, title):
        folder = self.config_folder(f"random-{title}")
        with open(os.path.join(folder, f"{title}.conf"), "wb") as f:
            f.write(bytes(self.rng.randrange(256) for _ in range(4096)))

        def sum_kept():
            # The damaged file does not stop Sumlet from keeping the sum it worked out.
            if title == "Sumlet":
                with open(os.path.join(folder, "Sumlet.conf"), "rb") as f:
                    self.assertIn(b"[Sum List]\nItem 1=6*7\nItem 2=42\n", f.read())
        return folder, [], sum_kept

    def file_is_a_folder(self, title):
        folder = self.config_folder(f"folder-{title}")
        os.mkdir(os.path.join(folder, f"{title}.conf"))
        return folder, [], lambda: self.assertTrue(os.path.isdir(os.path.join(folder, f"{title}.conf")))

    def path_through_a_file(self, title):
        folder = self.config_folder(f"not-a-folder-{title}")
        blocker = os.path.join(folder, "file")
        open(blocker, "w").close()
        return os.path.join(blocker, "config"), [], lambda: None

    def test_every_tool_works_and_reports_nothing(self):
        conditions = [self.read_only_folder, self.random_bytes, self.file_is_a_folder, self.path_through_a_file]
        for title in tools.TITLES:
            for condition in conditions:
                with self.subTest(tool=title, settings=condition.__name__):
                    config, prefix, check = condition(title)
                    proc = self.start(*prefix, tools.program(title), env={"XDG_CONFIG_HOME": config})
                    try:
                        icon = desktop.tray_icon(title, timeout=15)
                        panel = tools.open_panel(title, icon)
                        tools.prove_it_works(title, panel)
                        tools.close_panel(title, panel)
                        # Reopening works too, and no message box came up along the way.
                        panel = tools.open_panel(title, icon)
                        time.sleep(0.3)
                        self.assertEqual(tools.message_boxes(title), [])
                        self.assertIsNone(proc.poll(), "the tool ended")
                    finally:
                        proc.kill()
                        _, err = proc.communicate(timeout=5)
                        desktop.wait_until(lambda: title not in [n for n, *_ in desktop.tray_icons()],
                                           what="the icon to leave the tray")
                    self.assertEqual(tools.unexpected_output(err), [], err)
                    check()


if __name__ == "__main__":
    unittest.main()
