"""What a screen reader hears of Sumlet and the windows every tool shares, driven from
the keyboard alone: the panel, the sum box and its answer, the menu, the hot-key dialog
and the help viewer."""

import os
import subprocess
import time
import unittest

import accessibility
import desktop

SUMLET = os.path.join(desktop.BIN, "Sumlet")


class SumletScreenReaderTest(desktop.DesktopTestCase):
    def setUp(self):
        super().setUp()
        self.env = dict(os.environ, **accessibility.ENV)
        self.start(SUMLET, env=accessibility.ENV)
        desktop.tray_icon("Sumlet")
        time.sleep(3)  # the splash has gone
        self.app = accessibility.application("Sumlet")

    def open_panel(self):
        subprocess.run([SUMLET, "--open"], env=self.env, check=True, timeout=30)

    def test_tree_names_every_control(self):
        self.open_panel()
        panel = accessibility.find(self.app, "frame", "Sumlet")
        # The list's entries are the sums of earlier tests.
        named = accessibility.find_all(panel, lambda a: a is not panel and accessibility.role(a) != "list item")
        self.assertEqual(sorted((accessibility.role(a), a.name) for a in named), sorted([
            ("label", "Sumlet"),
            ("image", "Sumlet"),
            ("label", "Type a sum and press Enter:"),
            ("combo box", "Type a sum and press Enter"),
            ("list", "Sums and answers"),
            ("text", ""),  # the box's own field: said with the box, not named again
        ]), "nothing unnamed but the box's field, and nothing that only draws")

    def test_a_sum_the_menu_the_hot_key_dialog_and_help_from_the_keyboard(self):
        with accessibility.EventLog("Sumlet") as log:
            self.open_panel()
            log.wait_for(lambda e: e.focused and e.name == "Type a sum and press Enter", what="the sum box")
            desktop.xdotool("type", "6*7")
            desktop.xdotool("key", "Return")
            log.wait_for(lambda e: e.type == "object:text-changed:insert" and e.text == "42", what="the answer")

            # The menu by F10; Up from the top reaches Close, Hide automatically, Hot key...
            mark = log.mark()
            desktop.xdotool("key", "F10")
            for item in ("Close", "Hide automatically", "Hot key..."):
                desktop.xdotool("key", "Up")
                log.wait_for(lambda e: e.focused and e.name == item, since=mark, what=item)
            desktop.xdotool("key", "Return")
            log.wait_for(lambda e: e.type == "object:state-changed:showing" and e.role == "dialog"
                         and e.name == "Hot Key Setup", since=mark, what="the hot-key dialog")

            # Ticking the box and coming into the key list says the list and its key.
            mark = log.mark()
            desktop.xdotool("key", "space")
            desktop.xdotool("key", "Tab")
            log.wait_for(lambda e: e.focused and e.name == "Letter A", since=mark, what="the chosen key")
            spoken = [e.name for e in log.events[mark:] if e.focused or e.announced]
            self.assertEqual(spoken[-2:], ["Key to use as a hot key", "Letter A"])
            desktop.xdotool("key", "Escape")

            # Help from the menu: the text is named and takes a cursor; Escape closes it.
            mark = log.mark()
            desktop.xdotool("key", "F10")
            for item in ("Close", "Hide automatically", "Hot key...", "About Sumlet...", "Visit Traylets Online",
                         "Help"):
                desktop.xdotool("key", "Up")
                log.wait_for(lambda e: e.focused and e.name == item, since=mark, what=item)
            desktop.xdotool("key", "Return")
            log.wait_for(lambda e: e.focused and e.name == "Sumlet Help", since=mark, what="the help text")
            text = accessibility.find(self.app, "text", "Sumlet Help").queryText()
            desktop.xdotool("key", "ctrl+End")
            desktop.wait_until(lambda: text.caretOffset == text.characterCount, what="the cursor at the end")
            desktop.xdotool("key", "ctrl+Home", "Down")
            desktop.wait_until(lambda: 0 < text.caretOffset < 80, what="the cursor on the second line")
            desktop.xdotool("key", "Escape")
            desktop.wait_until(lambda: not desktop.visible_windows("Sumlet Help"), what="Escape to close Help")


if __name__ == "__main__":
    unittest.main()
